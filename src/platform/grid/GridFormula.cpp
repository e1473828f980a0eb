/*
 * Parses an R1C1 formula by recursive descent into the GridFormula's flat node vector, with
 * operands added before the node that uses them and m_root pointing at the last one. Every parse
 * step returns a node index, or -1, and any -1 fails the whole parse, which then yields null.
 * Blanks are stripped and letters uppercased before parsing starts. Relative references stay as
 * offsets and are resolved against the cell's column and row only when evaluating or collecting
 * blocks, so one parsed formula serves every cell it stands in.
 */
#include "platform/grid/GridFormula.h"

#include <algorithm>

class GridFormulaParser {
public:
    explicit GridFormulaParser(GridFormula& f, const QString& text) : m_f(f)
    {
        // Blanks vanish everywhere, so "R C 4" reads as RC4, and uppercasing lets rc4 and sum(
        // match.
        for (QChar c : text)
            if (!c.isSpace())
                m_s.append(c.toUpper());
    }

    bool run()
    {
        if (m_s.isEmpty())
            return false;
        int root = expr();
        // Text left after the expression fails the parse: "1+2)" stops at the parenthesis and is
        // rejected.
        if (root < 0 || m_pos != m_s.size())
            return false;
        m_f.m_root = root;
        return true;
    }

private:
    using Op = GridFormula::Op;
    using Node = GridFormula::Node;

    QChar peek() const { return m_pos < m_s.size() ? m_s[m_pos] : QChar(); }
    bool eat(QChar c)
    {
        if (peek() == c) {
            ++m_pos;
            return true;
        }
        return false;
    }
    int add(Node n)
    {
        m_f.m_nodes.push_back(std::move(n));
        return int(m_f.m_nodes.size()) - 1;
    }
    int binary(Op op, int l, int r)
    {
        Node n;
        n.op = op;
        n.kids = {l, r};
        return add(std::move(n));
    }

    int expr()
    {
        // The loop makes operators left-associative: 8-2-1 builds Sub(Sub(8,2),1) and gives 5.
        int l = term();
        while (l >= 0) {
            if (eat('+'))
                l = binaryOr(Op::Add, l, term());
            else if (eat('-'))
                l = binaryOr(Op::Sub, l, term());
            else
                break;
        }
        return l;
    }
    int term()
    {
        int l = factor();
        while (l >= 0) {
            if (eat('*'))
                l = binaryOr(Op::Mul, l, factor());
            else if (eat('/'))
                l = binaryOr(Op::Div, l, factor());
            else
                break;
        }
        return l;
    }
    // A failed right operand fails the whole expression instead of leaving the left side standing.
    int binaryOr(Op op, int l, int r) { return r < 0 ? -1 : binary(op, l, r); }

    int factor()
    {
        // Unary signs bind tighter than * and /, so -2*3 is Neg(2)*3; signs may repeat, as in --2.
        if (eat('-')) {
            int k = factor();
            if (k < 0)
                return -1;
            Node n;
            n.op = Op::Neg;
            n.kids = {k};
            return add(std::move(n));
        }
        if (eat('+'))
            return factor();
        if (eat('(')) {
            int e = expr();
            return (e >= 0 && eat(')')) ? e : -1;
        }
        const QChar c = peek();
        // A number starts with a digit or a point. SUM( is tried before R, and any other letter
        // fails.
        if (c.isDigit() || c == '.')
            return number();
        if (m_s.mid(m_pos, 4) == QLatin1String("SUM(")) {
            m_pos += 4;
            return sum();
        }
        if (c == 'R') {
            GridFormula::Ref r;
            if (!ref(r))
                return -1;
            Node n;
            n.op = Op::Ref;
            n.a = r;
            return add(std::move(n));
        }
        return -1;
    }

    int number()
    {
        const int start = m_pos;
        while (m_pos < m_s.size() && (m_s[m_pos].isDigit() || m_s[m_pos] == '.'))
            ++m_pos;
        bool ok = false;
        Node n;
        n.op = Op::Num;
        // The run of digits and points must convert as a whole, so "1.2.3" or a lone "." fails.
        n.value = m_s.mid(start, m_pos - start).toDouble(&ok);
        return ok ? add(std::move(n)) : -1;
    }

    // R, Rn or R[+-n]; the same for C.
    bool part(QChar letter, bool& abs, int& value)
    {
        if (!eat(letter))
            return false;
        // The bracketed form is relative, so C[-2] is two columns left. Bare digits are absolute
        // and must be at least 1, and a bare letter means offset 0, the formula's own row or
        // column.
        if (eat('[')) {
            int sign = 1;
            if (eat('-'))
                sign = -1;
            else
                eat('+');
            int v = 0;
            if (!digits(v) || !eat(']'))
                return false;
            abs = false;
            value = sign * v;
            return true;
        }
        int v = 0;
        if (digits(v)) {
            if (v < 1)
                return false;
            abs = true;
            value = v;
        } else {
            abs = false;
            value = 0;
        }
        return true;
    }
    bool digits(int& v)
    {
        const int start = m_pos;
        qint64 acc = 0;
        while (m_pos < m_s.size() && m_s[m_pos].isDigit()) {
            acc = acc * 10 + m_s[m_pos].digitValue();
            // Rejects values above 10,000,000 as soon as they pass the limit, which keeps both acc
            // and the int result far from overflow.
            if (acc > 10000000)
                return false;
            ++m_pos;
        }
        v = int(acc);
        return m_pos > start;
    }
    // The row part must come first; C4 alone is not a reference.
    bool ref(GridFormula::Ref& r) { return part('R', r.rowAbs, r.row) && part('C', r.colAbs, r.col); }

    int sum()
    {
        Node n;
        n.op = Op::Sum;
        // SUM() is accepted and sums nothing, giving 0.
        if (eat(')'))
            return add(std::move(n));
        for (;;) {
            int arg = -1;
            const int save = m_pos;
            GridFormula::Ref a, b;
            // A reference followed by a colon is a range. Otherwise the position is rewound and
            // the argument is read as a whole expression, so SUM(RC1+1) also works.
            if (peek() == 'R' && ref(a) && eat(':')) {
                if (!ref(b))
                    return -1;
                Node range;
                range.op = Op::Range;
                range.a = a;
                range.b = b;
                arg = add(std::move(range));
            } else {
                m_pos = save;
                arg = expr();
            }
            if (arg < 0)
                return -1;
            n.kids.push_back(arg);
            if (eat(')'))
                break;
            // Arguments are separated by commas; anything else, including a missing closing
            // parenthesis, fails.
            if (!eat(','))
                return -1;
        }
        return add(std::move(n));
    }

    GridFormula& m_f;
    QString m_s;
    int m_pos = 0;
};

std::shared_ptr<const GridFormula> GridFormula::parse(const QString& text)
{
    auto f = std::make_shared<GridFormula>();
    // The kept text is the trimmed input, not the stripped uppercase string the parser reads.
    f->m_text = text.trimmed();
    GridFormulaParser p(*f, text);
    if (!p.run())
        return nullptr;
    return f;
}

double GridFormula::evaluate(Source& source, int col, int row) const
{
    // A formula with no root, such as a default-constructed one, evaluates to 0.
    return m_root < 0 ? 0.0 : eval(m_root, source, col, row);
}

double GridFormula::eval(int i, Source& src, int col, int row) const
{
    const Node& n = m_nodes[size_t(i)];
    switch (n.op) {
    case Op::Num:
        return n.value;
    case Op::Ref:
        return src.numberAt(n.a.colAt(col), n.a.rowAt(row));
    case Op::Range: {
        // The corners are ordered, so R5C1:R2C1 sums rows 2 to 5 just as R2C1:R5C1 does.
        int r1 = n.a.rowAt(row), r2 = n.b.rowAt(row);
        int c1 = n.a.colAt(col), c2 = n.b.colAt(col);
        if (r1 > r2)
            std::swap(r1, r2);
        if (c1 > c2)
            std::swap(c1, c2);
        double s = 0;
        for (int c = c1; c <= c2; ++c)
            for (int r = r1; r <= r2; ++r)
                s += src.numberAt(c, r);
        return s;
    }
    case Op::Neg:
        return -eval(n.kids[0], src, col, row);
    case Op::Add:
        return eval(n.kids[0], src, col, row) + eval(n.kids[1], src, col, row);
    case Op::Sub:
        return eval(n.kids[0], src, col, row) - eval(n.kids[1], src, col, row);
    case Op::Mul:
        return eval(n.kids[0], src, col, row) * eval(n.kids[1], src, col, row);
    case Op::Div: {
        const double d = eval(n.kids[1], src, col, row);
        // A zero divisor gives 0, and the numerator is then not evaluated at all.
        return d == 0 ? 0.0 : eval(n.kids[0], src, col, row) / d;
    }
    case Op::Sum: {
        double s = 0;
        for (int k : n.kids)
            s += eval(k, src, col, row);
        return s;
    }
    }
    return 0;
}

void GridFormula::collectBlocks(int col, int row, std::vector<GridBlock>& out) const
{
    // Scans the flat node list rather than the tree. For example, RC[-1] standing in column 5, row
    // 3 adds the block (4,3,4,3).
    for (const Node& n : m_nodes) {
        if (n.op == Op::Ref) {
            const int c = n.a.colAt(col), r = n.a.rowAt(row);
            out.push_back({c, r, c, r});
        } else if (n.op == Op::Range) {
            int r1 = n.a.rowAt(row), r2 = n.b.rowAt(row);
            int c1 = n.a.colAt(col), c2 = n.b.colAt(col);
            out.push_back({std::min(c1, c2), std::min(r1, r2), std::max(c1, c2), std::max(r1, r2)});
        }
    }
}

bool GridFormula::readsOwnRowOnly() const
{
    for (const Node& n : m_nodes) {
        // Only relative row offsets of 0 count: an absolute R3 fails even when the formula stands
        // in row 3. Columns are not checked.
        if (n.op == Op::Ref && !(!n.a.rowAbs && n.a.row == 0))
            return false;
        if (n.op == Op::Range
            && !(!n.a.rowAbs && n.a.row == 0 && !n.b.rowAbs && n.b.row == 0))
            return false;
    }
    return true;
}
