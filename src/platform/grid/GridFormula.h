#pragma once

#include "platform/grid/GridTypes.h"

#include <QString>
#include <memory>
#include <vector>

// The few R1C1 formulas the windows write: RnCm, RC, R[+-n]C[+-m] cell
// references, + - * /, parentheses, numbers and SUM over ranges and values.
// A formula is parsed once and evaluated against any cell it stands in.
class GridFormula {
public:
    struct Ref {
        bool rowAbs = false;
        int row = 0;   // absolute row, or offset from the formula's row
        bool colAbs = false;
        int col = 0;
        int rowAt(int baseRow) const { return rowAbs ? row : baseRow + row; }
        int colAt(int baseCol) const { return colAbs ? col : baseCol + col; }
    };

    // What a formula reads: the number a cell holds (0 for empty or
    // non-numeric text).
    class Source {
    public:
        virtual ~Source() = default;
        virtual double numberAt(int col, int row) = 0;
    };

    // Null when the text is not a formula this grid understands. Letters are
    // read without regard to case; blanks are ignored.
    static std::shared_ptr<const GridFormula> parse(const QString& text);

    const QString& text() const { return m_text; }
    double evaluate(Source& source, int col, int row) const;
    // The blocks of cells the formula reads when it stands in (col, row).
    void collectBlocks(int col, int row, std::vector<GridBlock>& out) const;
    // True when every reference reads the formula's own row (RC4*RC5).
    bool readsOwnRowOnly() const;

private:
    enum class Op { Num, Ref, Range, Neg, Add, Sub, Mul, Div, Sum };
    struct Node {
        Op op = Op::Num;
        double value = 0;
        Ref a, b;                 // Ref uses a; Range uses a..b
        std::vector<int> kids;    // operands (Sum: any number)
    };
    friend class GridFormulaParser;

    double eval(int node, Source& source, int col, int row) const;

    QString m_text;
    std::vector<Node> m_nodes;
    int m_root = -1;
};
