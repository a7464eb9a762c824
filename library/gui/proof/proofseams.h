#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>

class QObject;
struct ProofLayout;

// What a page's proof (PageProof) is made with, handed to it as it is made:
// how proofs are made, the clocks of their allowances, the hooks that tests
// reach the proof by, and the program that proves pages apart. A window's
// steps (ProvenSteps) hand over the seams they were given, else those given
// to the nearest of the objects that hold them (their document, its edit,
// the window: Give), else the client's own: the proof program beside the
// client, the system's clocks and no hooks.
struct ProofSeams
{
    // How proofs are made: in a program of their own (the client's way), or
    // at once on the caller's thread, judging every page cheap (Trusting)
    // or every rich page too costly and every plain one cheap (Refusing),
    // for a test whose subject is not the proof, or is the plain form, and
    // that says so where it gives them.
    enum class Mode
    {
        Child,
        Trusting,
        Refusing
    };
    // A clock, in milliseconds.
    using Clock = std::function<qint64()>;
    // Called on the proof's worker before each step it hands the program,
    // with the step's index.
    using StepHook = std::function<void(int step)>;
    // Called on the thread that builds a page handed over as its build,
    // before it builds it.
    using BuildHook = std::function<void()>;
    // Called on the proof's worker with each step the program proved (judged
    // cheap or not), with the layout the program lays it out in and the
    // step's page as the program takes it.
    using SentHook = std::function<void(const ProofLayout& layout, const QString& step)>;
    // Called on the proof's worker each time the program tells that it
    // painted a band of a step below the step's first (after the step is
    // proven), with the step's index.
    using BandHook = std::function<void(int step)>;

    Mode mode = Mode::Child;
    // The clock of the allowances (the wall's); the system's monotonic clock
    // when empty.
    Clock clock;
    // The processor time the user's thread has spent, read as a window takes
    // a step in and once it is in (PageProof::WindowLayout); the thread's
    // own processor clock when empty.
    Clock windowClock;
    StepHook stepHook;
    BuildHook buildHook;
    SentHook sentHook;
    BandHook bandHook;
    // The program that proves pages, and its arguments (see
    // ProofChild::FaultsOf); the client's (ProofProgram) when empty.
    QString childProgram;
    QStringList childArguments;

    // Whether proofs are made at once, on the caller's thread.
    bool provenAtOnce() const { return mode == Mode::Trusting || mode == Mode::Refusing; }
    // The program that proves pages: childProgram, else the client's.
    QString program() const;

    // Gives `seams` to `holder` for the steps made below it (its children,
    // theirs, and so on) that were given none of their own; a later gift
    // replaces the one before.
    static void Give(QObject& holder, ProofSeams seams);
    // The seams given to `from` or to the nearest of its parents; the
    // client's own where none were.
    static ProofSeams Of(const QObject* from);
};
