#pragma once

#include <algorithm>
#include <utility>
#include <vector>

// A few values of a row keyed by column (the row's own cell looks, its cell
// tags): a short vector in column order, which a row fills with one
// allocation and drops with one free, where a hash table costs several of
// each. Reads like the parts of QHash the grid store uses.
template <class T> class ColumnMap {
    using Vec = std::vector<std::pair<int, T>>;

public:
    template <class It, class Ref> class Iter {
    public:
        Iter() = default;
        explicit Iter(It it) : m_it(it) {}
        int key() const { return m_it->first; }
        Ref operator*() const { return m_it->second; }
        auto operator->() const { return &m_it->second; }
        Iter& operator++()
        {
            ++m_it;
            return *this;
        }
        bool operator==(const Iter& o) const { return m_it == o.m_it; }
        bool operator!=(const Iter& o) const { return m_it != o.m_it; }
        It base() const { return m_it; }

    private:
        It m_it{};
    };
    using iterator = Iter<typename Vec::iterator, T&>;
    using const_iterator = Iter<typename Vec::const_iterator, const T&>;

    bool isEmpty() const { return m_items.empty(); }
    iterator begin() { return iterator(m_items.begin()); }
    iterator end() { return iterator(m_items.end()); }
    const_iterator constEnd() const { return const_iterator(m_items.cend()); }
    const_iterator constFind(int col) const
    {
        const auto it = lower(col);
        return const_iterator(it != m_items.cend() && it->first == col ? it : m_items.cend());
    }
    iterator erase(iterator it) { return iterator(m_items.erase(it.base())); }
    T& operator[](int col)
    {
        auto it = std::lower_bound(m_items.begin(), m_items.end(), col,
                                   [](const std::pair<int, T>& e, int c) { return e.first < c; });
        if (it == m_items.end() || it->first != col)
            it = m_items.insert(it, {col, T()});
        return it->second;
    }
    void insert(int col, const T& value) { (*this)[col] = value; }
    T value(int col) const
    {
        const auto it = lower(col);
        return it != m_items.cend() && it->first == col ? it->second : T();
    }
    void remove(int col)
    {
        const auto it = lower(col);
        if (it != m_items.cend() && it->first == col)
            m_items.erase(it);
    }

private:
    typename Vec::const_iterator lower(int col) const
    {
        return std::lower_bound(m_items.cbegin(), m_items.cend(), col,
                                [](const std::pair<int, T>& e, int c) { return e.first < c; });
    }
    Vec m_items;
};
