#pragma once

#include <QTranslator>

#include <memory>

// The steps that prepare the client before its application component is
// built: style, system log, icon, names, translation, time-zone table, the
// spell checker and the record types. The time-zone table and the spelling
// dictionary are only handed to their services here, which read them when
// they are first needed (a log-on, a spell check, a window that shows
// zones): reading them took longer than all the rest up to the first window.
//
// It keeps what those steps make that lives until the client ends, the
// translator and the temporary copies of the dictionary and the affix file
// (made when the dictionary is first read), so it must outlive the
// application object. Destroying it removes both copies.
class ClientStartup
{
public:
    ClientStartup();
    ~ClientStartup();
    ClientStartup(const ClientStartup&) = delete;
    ClientStartup& operator=(const ClientStartup&) = delete;

    // Runs every step, in order, once the application object exists.
    void prepare();

private:
    void setUpApplication();
    void installTranslation();
    void prepareTimeZoneTable();
    void prepareSpellChecker();
    void registerRecordTypes();

    struct DictionaryCopies;

    // Destroyed in the reverse order: the copies, then the translator.
    QTranslator m_translator;
    // The spell checker's file preparation holds it weakly: once the start-up
    // object is gone, nothing is copied any more.
    std::shared_ptr<DictionaryCopies> m_dictionaryCopies;
};
