// The sheet's shared texts: each distinct text is kept once in a counted
// slot, found again through a recent-address cache, a small hash table and
// the full index.
#include "platform/grid/GridStore.h"

#include "platform/grid/GridMemory.h"

#include <algorithm>
#include <cstring>

namespace {
// Mixes a text's length with its first, middle and last three characters:
// enough to tell apart the texts of one report column.
uint32_t quickHash(const QString& text)
{
    const qsizetype n = text.size();
    if (n == 0)
        return 0;
    const QChar* d = text.constData();
    uint32_t h = uint32_t(n) * 0x9E3779B1u;
    h = (h ^ d[0].unicode() ^ uint32_t(d[n / 2].unicode()) << 16) * 0x85EBCA6Bu;
    h = (h ^ d[n - 1].unicode()) * 0xC2B2AE35u;
    if (n > 1)
        h = (h ^ d[n - 2].unicode()) * 0x27D4EB2Fu;
    if (n > 2)
        h = (h ^ d[n - 3].unicode()) * 0x165667B1u;
    return h ^ (h >> 15);
}
}

uint32_t GridStore::keepText(const QString& text)
{
    RecentText& recent =
        m_recentTexts[(reinterpret_cast<uintptr_t>(text.constData()) >> 4) % kRecentTexts];
    if (recent.data == text.constData() && recent.size == text.size() && recent.slot < m_textCount
        && m_textRefs[recent.slot] > 0 && textSlot(recent.slot).constData() == recent.data) {
        ++m_textRefs[recent.slot];
        return recent.slot;
    }
    // Then a small table by a cheap hash of the text's ends: a report's
    // columns repeat a few texts (dates, routes, stops) that are found
    // there with one comparison instead of a lookup in the index.
    // The table grows with the texts kept, from a small one for a small grid;
    // its entries are only hints, so a new table starts empty.
    if (m_quickSize < kQuickTextsMax && m_textCount >= m_quickSize / 2) {
        m_quickSize = std::max<uint32_t>(m_quickSize * 4, 256);
        m_quickTexts = std::make_unique<uint32_t[]>(m_quickSize);
    }
    uint32_t& quick = m_quickTexts[quickHash(text) & (m_quickSize - 1)];
    uint32_t slot = quick;
    const auto same = [&](const QString& kept) {
        return kept.size() == text.size()
               && std::memcmp(kept.constData(), text.constData(), size_t(text.size()) * sizeof(QChar)) == 0;
    };
    if (slot < m_textCount && m_textRefs[slot] > 0 && same(textSlot(slot))) {
        ++m_textRefs[slot];
    } else if (const auto known = m_textIndex.constFind(text); known != m_textIndex.constEnd()) {
        slot = *known;
        ++m_textRefs[slot];
        quick = slot;
    } else {
        if (!m_freeTexts.empty()) {
            slot = m_freeTexts.back();
            m_freeTexts.pop_back();
            textSlot(slot) = text;
        } else {
            constexpr uint32_t chunk = 1u << kTextChunkBits;
            if (m_textCount == m_textChunks.size() * chunk)
                m_textChunks.push_back(
                    static_cast<QString*>(GridMemory::allocate(chunk * sizeof(QString))));
            slot = m_textCount++;
            new (&textSlot(slot)) QString(text);
            m_textRefs.resize(m_textCount);
        }
        m_textRefs[slot] = 1;
        m_textIndex.insert(textSlot(slot), slot);
        quick = slot;
    }
    // Only a slot holding these very characters is found by their address.
    if (textSlot(slot).constData() == text.constData())
        recent = {text.constData(), text.size(), slot};
    return slot;
}

void GridStore::releaseText(uint32_t slot)
{
    if (--m_textRefs[slot] > 0)
        return;
    m_textIndex.remove(textSlot(slot));
    textSlot(slot) = QString();
    m_freeTexts.push_back(slot);
}
