#pragma once

#include <QTranslator>

// The client's resource bundles and its English texts, installed as the
// client's start-up installs them: without the texts a window shows ids in
// their place, and a status text with an argument prints a warning.
class ClientResources
{
public:
    ClientResources();
    ClientResources(const ClientResources&) = delete;
    ClientResources& operator=(const ClientResources&) = delete;

    // Whether the texts were found in their bundle and installed.
    bool textsInstalled() const { return m_textsInstalled; }

private:
    QTranslator m_translator;
    bool m_textsInstalled = false;
};
