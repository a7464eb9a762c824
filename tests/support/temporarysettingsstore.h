#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QSettings>
#include <QString>
#include <QTemporaryDir>

namespace testsupport {

// Points the application's user-scope settings store at an empty temporary
// folder, under the organisation "QuenlarkTests" and the given application
// name, so that no test reads or writes the user's real settings. The folder
// goes with the object, and the store goes back to where it was before: the
// store of an enclosing object, or the test program's own folder (the test
// main's XDG_CONFIG_HOME), so that no later write (the file dialog's state,
// say) makes the removed folder again.
class TemporarySettingsStore
{
public:
    explicit TemporarySettingsStore(const QString& applicationName)
        : m_applicationName(applicationName)
        , m_previous(Current())
    {
        Current() = this;
        pointHere();
    }

    ~TemporarySettingsStore()
    {
        if (Current() != this) {
            return;
        }
        Current() = m_previous;
        // A store that lives until the program ends goes after the
        // application object: there is nothing left to point.
        if (!QCoreApplication::instance()) {
            return;
        }
        if (m_previous) {
            m_previous->pointHere();
        } else {
            QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, ProgramFolder());
        }
    }

    TemporarySettingsStore(const TemporarySettingsStore&) = delete;
    TemporarySettingsStore& operator=(const TemporarySettingsStore&) = delete;

    bool isValid() const { return m_folder.isValid(); }

    // Points the store at this folder again: the names go with the
    // application object, which a program that repeats its tests builds anew
    // for each pass, while a store may outlive it.
    void pointHere() const
    {
        QCoreApplication::setOrganizationName(QStringLiteral("QuenlarkTests"));
        QCoreApplication::setApplicationName(m_applicationName);
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_folder.path());
    }

private:
    static TemporarySettingsStore*& Current()
    {
        static TemporarySettingsStore* current = nullptr;
        return current;
    }

    // Where the settings go outside every store.
    static QString ProgramFolder()
    {
        const QString configured = qEnvironmentVariable("XDG_CONFIG_HOME");
        return configured.isEmpty() ? QDir::homePath() + QStringLiteral("/.config") : configured;
    }

    QString m_applicationName;
    TemporarySettingsStore* m_previous;
    QTemporaryDir m_folder;
};

}  // namespace testsupport
