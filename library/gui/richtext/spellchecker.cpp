/*
 * Keeps the two paths, the Hunspell object and the session's entries, and builds the object either
 * at once in reset() or, after resetWhenFirstNeeded(), in the next getSpellChecker(). Both ways
 * end in build(), which lets a waiting preparation set the paths before Hunspell reads them.
 */
#include "library/gui/richtext/spellchecker.h"

#include <hunspell/hunspell.hxx>

#include <utility>

SpellChecker::SpellChecker() = default;

SpellChecker::~SpellChecker() = default;

void SpellChecker::setDictionaryFile(const std::string& path)
{
    m_dictionaryFile = path;
}

void SpellChecker::setAffixFile(const std::string& path)
{
    m_affixFile = path;
}

void SpellChecker::reset()
{
    m_spellChecker.reset();
    m_dictionaryEntries.clear();
    build();
}

void SpellChecker::resetWhenFirstNeeded(FilePreparation prepare)
{
    m_spellChecker.reset();
    m_dictionaryEntries.clear();
    // An empty `prepare` leaves in place an earlier one that has not run yet.
    if (prepare) {
        m_filePreparation = std::move(prepare);
    }
    m_buildPending = true;
}

Hunspell* SpellChecker::getSpellChecker()
{
    if (m_buildPending) {
        build();
    }
    return m_spellChecker.get();
}

void SpellChecker::prepareFiles()
{
    // Taken out first: the preparation may well ask for the service again.
    if (FilePreparation prepare = std::exchange(m_filePreparation, nullptr)) {
        prepare(*this);
    }
}

void SpellChecker::build()
{
    // Cleared before the preparation runs: a getSpellChecker() call from there would otherwise
    // start a second build inside this one.
    m_buildPending = false;
    prepareFiles();
    m_spellChecker = std::make_unique<Hunspell>(m_affixFile.c_str(), m_dictionaryFile.c_str());
}

void SpellChecker::addDictionaryEntry(const DictionaryEntry& entry)
{
    if (!m_dictionaryEntries.contains(entry)) {
        m_dictionaryEntries.insert(entry);
    }
}

const QSet<DictionaryEntry>& SpellChecker::getDictionaryEntries() const
{
    return m_dictionaryEntries;
}
