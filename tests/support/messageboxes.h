#pragma once

// The message boxes that a test meets, answered as a user would and kept as
// the user saw them.

#include "tests/support/modaldialogdriver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QString>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace testsupport {

// A message box as the user saw it.
struct ShownBox
{
    bool shown = false;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString title;
    QString text;
};

// Answers the next message box with `button` and keeps what it showed in
// `shown`, which must outlive the box.
inline void AnswerNextMessageBox(ShownBox& shown, QMessageBox::StandardButton button)
{
    WhenModal<QMessageBox>([&shown, button](QMessageBox* box) {
        shown.shown = true;
        shown.icon = box->icon();
        shown.title = box->windowTitle();
        shown.text = box->text();
        QAbstractButton* answer = box->button(button);
        EXPECT_NE(answer, nullptr) << "the box has no such button";
        if (answer) {
            answer->click();
        } else {
            box->reject();
        }
    });
}

namespace detail {

// While it lives, every message box that shows is kept and answered with OK
// (closed, when it has no OK).
class OkAnswerer : public QObject
{
public:
    OkAnswerer() { qApp->installEventFilter(this); }
    ~OkAnswerer() override { qApp->removeEventFilter(this); }

    std::vector<ShownBox> boxes;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* box = qobject_cast<QMessageBox*>(watched);
        if (box && event->type() == QEvent::Show) {
            boxes.push_back({true, box->icon(), box->windowTitle(), box->text()});
            QTimer::singleShot(0, box, [box] {
                if (QAbstractButton* ok = box->button(QMessageBox::Ok)) {
                    ok->click();
                } else {
                    box->reject();
                }
            });
        }
        return false;
    }
};

}  // namespace detail

// Runs `action`, answering every message box that it shows with OK; the
// boxes shown, in order.
inline std::vector<ShownBox> BoxesDuring(const std::function<void()>& action)
{
    detail::OkAnswerer answerer;
    action();
    return answerer.boxes;
}

// The message boxes shown while it lives, each answered with its default
// button at once, with the window they were shown over.
class BoxRecorder : public QObject
{
public:
    BoxRecorder() { qApp->installEventFilter(this); }
    ~BoxRecorder() override { qApp->removeEventFilter(this); }

    struct Box
    {
        const QWidget* over;
        QString title;
        QString text;
    };
    std::vector<Box> boxes;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* box = qobject_cast<QMessageBox*>(watched);
        if (box && event->type() == QEvent::Show) {
            boxes.push_back(
                {box->parentWidget() ? box->parentWidget()->window() : nullptr, box->windowTitle(), box->text()});
            QTimer::singleShot(0, box, &QMessageBox::accept);
        }
        return false;
    }
};

}  // namespace testsupport
