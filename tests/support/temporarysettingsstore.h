#pragma once

#include <QCoreApplication>
#include <QSettings>
#include <QString>
#include <QTemporaryDir>

namespace testsupport {

// Points the application's user-scope settings store at an empty temporary
// folder, under the organisation "QuenlarkTests" and the given application
// name, so that no test reads or writes the user's real settings. The folder
// goes with the object.
class TemporarySettingsStore
{
public:
    explicit TemporarySettingsStore(const QString& applicationName)
        : m_applicationName(applicationName)
    {
        pointHere();
    }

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
    QString m_applicationName;
    QTemporaryDir m_folder;
};

}  // namespace testsupport
