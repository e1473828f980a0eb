/*
 * Groups and sums a statement's rows in memory and hands the recordset the grouped records instead
 * of the rows. RowGrouper::add takes one row at a time: each of the first keyCount columns becomes
 * a number per distinct value (Dictionary), the tuple of those numbers picks a group (TupleIndex),
 * and the other columns add into that group's Sums. records, called after the last add, runs the
 * lookups, maps each groupBy field into classes as GROUP BY tells values apart (FieldValues), sums
 * the groups again by those classes and writes them sorted in ORDER BY order. readGrouped drives
 * both through StepRecords.
 */
#include "reports/engine/GroupedRowsFill.h"

#include <QByteArray>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>

namespace report {

namespace {
using Raw = QueryResult::RawValue;

int columnOf(const QStringList& columns, const QString& name)
{
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// A hash table from bytes to a number, looked up without making a string.
struct BytesHash {
    using is_transparent = void;
    // The keys are views, so the bytes they cover must outlive the map; Dictionary keeps them in
    // m_bytes.
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
};
using BytesIndex = std::unordered_map<std::string_view, int, BytesHash, std::equal_to<>>;

// Appends a value as bytes that tell values apart exactly: the type, then
// the value.
void encode(std::string& out, const Raw& v)
{
    // The type byte comes first, so an integer and a text whose bytes happen to match still encode
    // differently.
    out.push_back(char(v.type));
    switch (v.type) {
    case Raw::Integer: out.append(reinterpret_cast<const char*>(&v.integer), sizeof v.integer); break;
    case Raw::Float: out.append(reinterpret_cast<const char*>(&v.real), sizeof v.real); break;
    case Raw::Text:
    case Raw::Blob: {
        const qint32 n = v.size;
        out.append(reinterpret_cast<const char*>(&n), sizeof n);
        out.append(v.bytes, size_t(v.size));
        break;
    }
    default: break;
    }
}

// Only ASCII A to Z fold; other bytes, including every byte of a multi-byte UTF-8 letter, stay as
// they are.
char foldAscii(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

// Appends a value as bytes that are equal exactly when GROUP BY puts two
// values together: numbers by value (3 and 3.0 alike), texts ignoring the
// case of ASCII letters.
void encodeFolded(std::string& out, const Raw& v)
{
    // A finite whole float is encoded as the integer it equals, so 3.0 and 3 share one key. The
    // bound below 9e18 keeps qint64(v.real) in range, and 3.5, NaN or infinity keep the float
    // encoding.
    if (v.type == Raw::Float && std::isfinite(v.real) && std::floor(v.real) == v.real
        && std::fabs(v.real) < 9.0e18) {
        Raw whole;
        whole.type = Raw::Integer;
        whole.integer = qint64(v.real);
        encode(out, whole);
        return;
    }
    if (v.type != Raw::Text) {
        encode(out, v);
        return;
    }
    // Same layout encode gives a text, with each byte folded, so "Abc" and "ABC" give equal bytes.
    out.push_back(char(v.type));
    const qint32 n = v.size;
    out.append(reinterpret_cast<const char*>(&n), sizeof n);
    for (int i = 0; i < v.size; ++i)
        out.push_back(foldAscii(v.bytes[i]));
}

// The order of ORDER BY: Null, numbers, texts (NOCASE), blobs.
int typeRank(int type)
{
    switch (type) {
    case Raw::Null: return 0;
    case Raw::Integer:
    case Raw::Float: return 1;
    case Raw::Text: return 2;
    default: return 3;
    }
}

int compareValues(const Raw& a, const Raw& b)
{
    const int ra = typeRank(a.type), rb = typeRank(b.type);
    if (ra != rb)
        return ra < rb ? -1 : 1;
    switch (ra) {
    case 1:
        // Two integers compare exactly; a mixed pair compares as doubles, e.g. 2 against 2.5 gives
        // -1.
        if (a.type == Raw::Integer && b.type == Raw::Integer)
            return a.integer < b.integer ? -1 : a.integer > b.integer ? 1 : 0;
        return a.toDouble() < b.toDouble() ? -1 : a.toDouble() > b.toDouble() ? 1 : 0;
    case 2: {
        // Texts compare folded, byte by byte, as unsigned values; when one is a prefix of the
        // other the shorter comes first, so "ab" sorts before "Abc".
        const int n = std::min(a.size, b.size);
        for (int i = 0; i < n; ++i) {
            const auto x = quint8(foldAscii(a.bytes[i])), y = quint8(foldAscii(b.bytes[i]));
            if (x != y)
                return x < y ? -1 : 1;
        }
        return a.size < b.size ? -1 : a.size > b.size ? 1 : 0;
    }
    case 3: {
        const int c = std::memcmp(a.bytes, b.bytes, size_t(std::min(a.size, b.size)));
        if (c != 0)
            return c < 0 ? -1 : 1;
        return a.size < b.size ? -1 : a.size > b.size ? 1 : 0;
    }
    default: return 0;
    }
}

// A running SUM.
struct Sum {
    // The sum stays an exact integer in whole until a float or text is added or an integer
    // addition overflows; from then on isReal is set and the sum lives in real. any records that a
    // non-Null value came, so a group of only Nulls sums to Null, as SQL SUM does.
    qint64 whole = 0;
    double real = 0;
    bool isReal = false;
    bool any = false;

    void toReal()
    {
        if (!isReal) {
            real = double(whole);
            isReal = true;
        }
    }
    void add(const Raw& v)
    {
        switch (v.type) {
        case Raw::Null: return;
        case Raw::Integer:
            if (isReal || __builtin_add_overflow(whole, v.integer, &whole)) {
                toReal();
                real += double(v.integer);
            }
            break;
        default:
            // Floats add as they are; a text or blob adds the number its trimmed bytes read as,
            // e.g. " 12 " adds 12, and bytes that read as no number add 0.
            toReal();
            real += v.type == Raw::Float ? v.real
                                           : QByteArray(v.bytes, v.size).trimmed().toDouble();
            break;
        }
        any = true;
    }
    void add(const Sum& s)
    {
        // An empty sum adds nothing and must not set any, or a group of Nulls would become 0.
        if (!s.any)
            return;
        if (s.isReal || isReal) {
            toReal();
            real += s.isReal ? s.real : double(s.whole);
        } else if (__builtin_add_overflow(whole, s.whole, &whole)) {
            toReal();
            real += double(s.whole);
        }
        any = true;
    }
    Raw value() const
    {
        // Without any value this stays a default Raw, which this file uses as Null; otherwise the
        // type tells whether the reader takes integer or real.
        Raw v;
        if (!any)
            return v;
        v.type = isReal ? Raw::Float : Raw::Integer;
        v.integer = whole;
        v.real = real;
        return v;
    }
};

QVariant toVariant(const Raw& v)
{
    switch (v.type) {
    case Raw::Integer: return QVariant(v.integer);
    case Raw::Float: return QVariant(v.real);
    case Raw::Text: return QVariant(QString::fromUtf8(v.bytes, v.size));
    case Raw::Blob: return QVariant(QByteArray(v.bytes, v.size));
    default: return QVariant();
    }
}

// The distinct values of one key column, each with a number. Rows often
// repeat the value of the row before (the date and route of a voucher's
// lines), which is then found without a lookup.
class Dictionary {
public:
    // Ids are dense, from 0 in order of first sight, and tell values apart exactly: 3 and 3.0, or
    // "a" and "A", get different ids here; FieldValues joins them later.
    int idOf(const Raw& v)
    {
        if (m_last >= 0 && sameAsLast(v))
            return m_last;
        int id;
        switch (v.type) {
        case Raw::Integer: id = numbered(m_numbers, v.integer, v); break;
        case Raw::Float: {
            qint64 bits;
            // Floats are keyed by their bit pattern, the same test sameAsLast uses, so 0.0 and
            // -0.0 get separate ids.
            std::memcpy(&bits, &v.real, sizeof bits);
            id = numbered(m_reals, bits, v);
            break;
        }
        case Raw::Text:
        case Raw::Blob: {
            // Texts and blobs keep separate indexes, so equal bytes of different types never share
            // an id.
            BytesIndex& index = v.type == Raw::Text ? m_texts : m_blobs;
            const std::string_view bytes(v.bytes, size_t(v.size));
            auto it = index.find(bytes);
            if (it == index.end()) {
                // The bytes are copied into m_bytes, and both the stored value and the index key
                // point at the copy; a deque leaves its existing elements in place on
                // emplace_back, so earlier pointers stay valid.
                m_bytes.emplace_back(bytes);
                Raw kept = v;
                kept.bytes = m_bytes.back().data();
                it = index.emplace(std::string_view(m_bytes.back()), add(kept)).first;
            }
            id = it->second;
            break;
        }
        default:
            if (m_null < 0)
                m_null = add(Raw());
            id = m_null;
        }
        m_last = id;
        return id;
    }
    int size() const { return int(m_values.size()); }
    const Raw& value(int id) const { return m_values[size_t(id)]; }

private:
    bool sameAsLast(const Raw& v) const
    {
        const Raw& last = m_values[size_t(m_last)];
        if (v.type != last.type)
            return false;
        switch (v.type) {
        case Raw::Integer: return v.integer == last.integer;
        case Raw::Float: return std::memcmp(&v.real, &last.real, sizeof v.real) == 0;
        case Raw::Text:
        case Raw::Blob:
            return v.size == last.size && std::memcmp(v.bytes, last.bytes, size_t(v.size)) == 0;
        default: return true;
        }
    }
    int add(const Raw& v)
    {
        m_values.push_back(v);
        return int(m_values.size()) - 1;
    }
    int numbered(std::unordered_map<qint64, int>& index, qint64 key, const Raw& v)
    {
        auto it = index.find(key);
        if (it == index.end())
            it = index.emplace(key, add(v)).first;
        return it->second;
    }

    std::vector<Raw> m_values;             // texts point into m_bytes
    std::deque<std::string> m_bytes;
    std::unordered_map<qint64, int> m_numbers;
    std::unordered_map<qint64, int> m_reals;
    BytesIndex m_texts;
    BytesIndex m_blobs;
    int m_null = -1;
    int m_last = -1;
};

// A hash table from tuples of numbers (one per key) to the tuple's group.
class TupleIndex {
public:
    // Open addressing with linear probing. The slot count stays a power of two, starting at 1024,
    // so masking a hash picks a slot.
    explicit TupleIndex(int width) : m_width(width) { m_slots.assign(1024, -1); }
    int groups() const { return m_width ? int(m_tuples.size() / size_t(m_width)) : m_count; }
    const int* tuple(int group) const { return m_tuples.data() + size_t(group) * size_t(m_width); }
    // The group of the tuple, made when new; fresh tells which.
    int find(const int* t, bool& fresh)
    {
        // With no keys every row falls into group 0; fresh is true only on the first call.
        if (m_width == 0) {
            fresh = m_count == 0;
            m_count = 1;
            return 0;
        }
        size_t mask = m_slots.size() - 1;
        size_t i = hash(t) & mask;
        // The probe always ends, because grow keeps at least half the slots empty, so an empty
        // slot ends a miss.
        for (;; i = (i + 1) & mask) {
            const int g = m_slots[i];
            if (g < 0)
                break;
            if (std::equal(t, t + m_width, tuple(g))) {
                fresh = false;
                return g;
            }
        }
        const int g = groups();
        m_tuples.insert(m_tuples.end(), t, t + m_width);
        m_slots[i] = g;
        fresh = true;
        // Doubles once more than half the slots are used: with 1024 slots, the 513th group grows
        // the table to 2048.
        if (size_t(g + 1) * 2 > m_slots.size())
            grow();
        return g;
    }

private:
    size_t hash(const int* t) const
    {
        quint64 h = 0x9e3779b97f4a7c15ull;
        for (int k = 0; k < m_width; ++k) {
            h ^= quint32(t[k]);
            h *= 0xff51afd7ed558ccdull;
            h ^= h >> 32;
        }
        return size_t(h);
    }
    void grow()
    {
        m_slots.assign(m_slots.size() * 2, -1);
        const size_t mask = m_slots.size() - 1;
        for (int g = 0; g < groups(); ++g) {
            size_t i = hash(tuple(g)) & mask;
            while (m_slots[i] >= 0)
                i = (i + 1) & mask;
            m_slots[i] = g;
        }
    }

    int m_width;
    int m_count = 0;
    std::vector<int> m_slots;
    std::vector<int> m_tuples;
};

// The distinct values of one field of the records, as GROUP BY tells them
// apart, with their place in the order of ORDER BY.
struct FieldValues {
    // values holds one representative per class, the first seen: "Seoul" seen before "SEOUL" shows
    // both as "Seoul". rank[id] is the class's place in ORDER BY order, and index maps the folded
    // encoding to the id.
    std::vector<Raw> values;
    std::vector<int> rank;
    std::unordered_map<std::string, int> index;
    std::string scratch;

    int idOf(const Raw& v)
    {
        scratch.clear();
        encodeFolded(scratch, v);
        auto [it, fresh] = index.emplace(scratch, int(values.size()));
        if (fresh)
            values.push_back(v);
        return it->second;
    }
    void orderValues()
    {
        std::vector<int> order(values.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = int(i);
        std::sort(order.begin(), order.end(), [&](int a, int b) {
            return compareValues(values[size_t(a)], values[size_t(b)]) < 0;
        });
        rank.assign(values.size(), 0);
        for (size_t r = 0; r < order.size(); ++r)
            rank[size_t(order[r])] = int(r);
    }
};
}

struct RowGrouper::Impl {
    const GroupedRows& spec;
    QStringList columns;
    int keyCount;
    int sumCount;

    // The groups of the statement's keys: a number per key value, and the
    // sums of each group.
    std::vector<Dictionary> dictionaries;
    TupleIndex groups;
    std::vector<int> tuple;
    std::vector<Sum> sums;

    Impl(const GroupedRows& s, const QStringList& cols)
        : spec(s), columns(cols), keyCount(s.keyCount), sumCount(int(cols.size()) - s.keyCount),
          groups(std::max(0, s.keyCount))
    {
        if (keyCount < 0 || sumCount < 0)
            throw std::invalid_argument("grouped rows: more keys than columns");
        dictionaries.resize(size_t(keyCount));
        tuple.resize(size_t(keyCount));
    }

    bool records(QueryResult& out);
};

RowGrouper::RowGrouper(const GroupedRows& spec, const QStringList& columns)
    : d(std::make_unique<Impl>(spec, columns))
{
}

RowGrouper::~RowGrouper() = default;

// row must hold one value per column given to the constructor. A new group gets sumCount fresh
// Sums appended, and groups are numbered in order of creation, so group g's sums start at g *
// sumCount.
void RowGrouper::add(const Raw* row)
{
    Impl& m = *d;
    for (int k = 0; k < m.keyCount; ++k)
        m.tuple[size_t(k)] = m.dictionaries[size_t(k)].idOf(row[k]);
    bool fresh = false;
    const int group = m.groups.find(m.tuple.data(), fresh);
    if (fresh)
        m.sums.resize(m.sums.size() + size_t(m.sumCount));
    Sum* s = m.sums.data() + size_t(group) * size_t(m.sumCount);
    for (int i = 0; i < m.sumCount; ++i)
        s[i].add(row[m.keyCount + i]);
}

bool RowGrouper::records(QueryResult& out)
{
    return d->records(out);
}

bool RowGrouper::Impl::records(QueryResult& out)
{
    // The lookups, once per distinct value of their key column; their
    // results are kept, for the records' values point into them.
    const int lookupCount = int(spec.lookups.size());
    // Each lookup must name a key column. Its statement runs once per exact distinct value of that
    // column, bound as the only parameter, and only its first row is kept.
    std::vector<int> lookupKey(static_cast<size_t>(lookupCount));
    std::deque<QueryResult> results;
    std::vector<QStringList> lookupColumns;
    // Per lookup, per value of its key column: the first row (empty: none).
    std::vector<std::vector<std::vector<Raw>>> lookupRows;
    for (int l = 0; l < lookupCount; ++l) {
        const int k = columnOf(columns, spec.lookups[l].key);
        if (k < 0 || k >= keyCount)
            throw std::invalid_argument("grouped rows: a lookup by a column that is no key");
        lookupKey[size_t(l)] = k;
        const Dictionary& dict = dictionaries[size_t(k)];
        std::vector<std::vector<Raw>> rows;
        QStringList names;
        // With no value at all, a run on Null still names the fields.
        for (int v = 0; v < std::max(1, dict.size()); ++v) {
            const QVariant bound = v < dict.size() ? toVariant(dict.value(v)) : QVariant();
            Recordset rs;
            if (OpenRecordset(rs, spec.lookups[l].statement, SqlParams{bound}) < 0)
                return false;
            // A deque, because adding results leaves the earlier ones where they are.
            results.push_back(rs.result());
            const QueryResult& r = results.back();
            names = r.columns;
            std::vector<Raw> row;
            if (r.rowCount() > 0) {
                row.resize(size_t(r.columns.size()));
                r.readRawRow(0, row.data(), int(row.size()));
            }
            rows.push_back(std::move(row));
        }
        lookupColumns.push_back(names);
        lookupRows.push_back(std::move(rows));
    }

    // Each record field: its distinct values, and the number of its value
    // for each value of the key column it comes from.
    const int fieldCount = int(spec.groupBy.size());
    std::vector<FieldValues> fields(static_cast<size_t>(fieldCount));
    std::vector<int> fieldKey(static_cast<size_t>(fieldCount));
    std::vector<std::vector<int>> fieldIdOf(static_cast<size_t>(fieldCount));
    for (int f = 0; f < fieldCount; ++f) {
        const QString& name = spec.groupBy[f];
        FieldValues& values = fields[size_t(f)];
        std::vector<int>& ids = fieldIdOf[size_t(f)];
        const int k = columnOf(columns, name);
        // A field named like a key column takes its values straight from that column's dictionary;
        // ids maps each dictionary id to the field's class id.
        if (k >= 0 && k < keyCount) {
            fieldKey[size_t(f)] = k;
            const Dictionary& dict = dictionaries[size_t(k)];
            for (int v = 0; v < dict.size(); ++v)
                ids.push_back(values.idOf(dict.value(v)));
        } else {
            // Otherwise the first lookup with a column of that name supplies it; the loop steps l
            // once past the match, hence the --l below.
            int l = 0, c = -1;
            for (; l < lookupCount && c < 0; ++l)
                c = columnOf(lookupColumns[size_t(l)], name);
            if (c < 0)
                throw std::invalid_argument("grouped rows: unknown field " + name.toStdString());
            --l;
            fieldKey[size_t(f)] = lookupKey[size_t(l)];
            // One class id per value of that lookup's key column, Null where no row was found for
            // it.
            const int values_ = dictionaries[size_t(lookupKey[size_t(l)])].size();
            for (int v = 0; v < values_; ++v) {
                const std::vector<Raw>& row = lookupRows[size_t(l)][size_t(v)];
                ids.push_back(values.idOf(row.empty() ? Raw() : row[size_t(c)]));
            }
        }
        values.orderValues();
    }

    // The records: the groups summed again by the records' fields.
    TupleIndex records(fieldCount);
    std::vector<Sum> recordSums;
    std::vector<int> t(static_cast<size_t>(fieldCount));
    const int groupCount = groups.groups();
    for (int g = 0; g < groupCount; ++g) {
        const int* keys = groups.tuple(g);
        for (int f = 0; f < fieldCount; ++f)
            t[size_t(f)] = fieldIdOf[size_t(f)][size_t(keys[fieldKey[size_t(f)]])];
        bool fresh = false;
        const int r = records.find(t.data(), fresh);
        if (fresh)
            recordSums.resize(recordSums.size() + size_t(sumCount));
        Sum* to = recordSums.data() + size_t(r) * size_t(sumCount);
        const Sum* from = sums.data() + size_t(g) * size_t(sumCount);
        for (int i = 0; i < sumCount; ++i)
            to[i].add(from[i]);
    }
    // No groups means no records, so an empty input gives an empty result; with rows but no
    // groupBy fields, everything sums into one record.
    const int recordCount = groupCount == 0 ? 0 : records.groups();

    // In the order of the fields, each by its values' ranks.
    std::vector<int> ranks(size_t(recordCount) * size_t(fieldCount));
    for (int r = 0; r < recordCount; ++r)
        for (int f = 0; f < fieldCount; ++f)
            ranks[size_t(r) * size_t(fieldCount) + size_t(f)] =
                fields[size_t(f)].rank[size_t(records.tuple(r)[f])];
    std::vector<int> order(static_cast<size_t>(recordCount));
    for (int r = 0; r < recordCount; ++r)
        order[size_t(r)] = r;
    // Sorted by the first field's rank, with later fields breaking ties. Each field's rank is a
    // permutation and record tuples differ, so no two records tie and the unstable sort still
    // gives one order.
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        const int* x = ranks.data() + size_t(a) * size_t(fieldCount);
        const int* y = ranks.data() + size_t(b) * size_t(fieldCount);
        return std::lexicographical_compare(x, x + fieldCount, y, y + fieldCount);
    });

    out = QueryResult();
    // The columns are the groupBy fields, then the summed columns: keys date and route with sums
    // qty and amount, grouped by area, give area, qty, amount.
    out.columns = spec.groupBy + columns.mid(keyCount);
    std::vector<Raw> row(static_cast<size_t>(out.columns.size()));
    for (int r : order) {
        const int* ids = records.tuple(r);
        for (int f = 0; f < fieldCount; ++f)
            row[size_t(f)] = fields[size_t(f)].values[size_t(ids[f])];
        const Sum* s = recordSums.data() + size_t(r) * size_t(sumCount);
        for (int i = 0; i < sumCount; ++i)
            row[size_t(fieldCount + i)] = s[i].value();
        out.appendRow(row.data());
    }
    return true;
}

namespace {
// Steps through the statement's rows into the grouper, keeping none of them.
long readGrouped(const GroupedRows& spec, Recordset& rs, const QString& sql, const SqlParams& params)
{
    rs.close();
    std::unique_ptr<RowGrouper> grouper;
    std::vector<Raw> row;
    const long stepped = StepRecords(
        sql, params,
        [&](const QStringList& columns) {
            grouper = std::make_unique<RowGrouper>(spec, columns);
            row.resize(size_t(columns.size()));
        },
        [&](const RowView& view) {
            view.readRawRow(row.data(), int(row.size()));
            grouper->add(row.data());
        });
    if (stepped < 0)
        return -1;
    QueryResult records;
    if (!grouper->records(records))
        return -1;
    rs.open(std::move(records));
    return rs.recordCount();
}
}

}  // namespace report

// Returns the record count, or -1 when stepping or a lookup fails.
long GroupedRowsFill::read(Recordset& rs, const QString& sql, const SqlParams& params) const
{
    return report::readGrouped(m_spec, rs, sql, params);
}
