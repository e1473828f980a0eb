#pragma once

#include "core/db/Connection.h"

#include <QHash>

// The rows of one query, held in memory (a client-side cursor): an exact
// record count, a current row, fields by name or position. Several may be
// open at once.
class Recordset {
public:
    bool isOpen() const { return m_open; }
    void open(QueryResult result);
    void close();

    long recordCount() const { return m_open ? m_result.rowCount() : 0; }
    bool eof() const { return !m_open || m_row >= m_result.rowCount(); }
    bool bof() const { return !m_open || m_row < 0 || m_result.rowCount() == 0; }
    int absolutePosition() const { return m_row; }
    void moveFirst() { m_row = 0; }
    void moveNext();
    void moveLast() { m_row = qMax(0, m_result.rowCount() - 1); }
    void move(int row) { m_row = row; }

    int fieldCount() const { return int(m_result.columns.size()); }
    QString fieldName(int i) const { return m_result.columns.value(i); }
    // The column's index, its name compared ignoring letter case; -1 when absent.
    int fieldIndex(const QString& name) const;
    // The current row's value; throws AppError at EOF or for an unknown name.
    QVariant field(const QString& name) const;
    QVariant field(int index) const;
    QVariant operator[](const QString& name) const { return field(name); }
    // Any row's value, without moving.
    QVariant valueAt(int row, int column) const;

    // Looks from the current row on for the first row where the criterion
    // "field = value" holds ('quoted' text or a number); stands at EOF when
    // none does.
    bool find(const QString& criterion);

    const QueryResult& result() const { return m_result; }

private:
    void requireRow() const;

    QueryResult m_result;
    QHash<QString, int> m_index;
    int m_row = 0;
    bool m_open = false;
};
