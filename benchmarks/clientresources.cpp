#include "benchmarks/clientresources.h"

#include <QCoreApplication>
#include <QString>

// The bundles live in a static library; their registration at static
// initialisation may be dropped by the linker, so it is made here. The
// initialisers are declared where Q_INIT_RESOURCE is used: at global scope.
static void InitializeClientBundles()
{
    Q_INIT_RESOURCE(client);
    Q_INIT_RESOURCE(client_translation);
}

ClientResources::ClientResources()
{
    InitializeClientBundles();
    m_textsInstalled = m_translator.load(QStringLiteral(":build/client_en.qm"));
    if (m_textsInstalled) {
        QCoreApplication::installTranslator(&m_translator);
    }
}
