#!/usr/bin/env python3
"""Fails when a test waits under a limit of wall-clock time. A machine slower
or busier than the one the test was written on runs past the limit, and the
test fails for the machine's sake; a Qt test macro in a gtest body is worse:
when it fails it returns from the body unseen, and the test passes. A wait
for the client's own work turns the event loop through
testsupport::TurnUntil (tests/support/turnuntil.h) with a gtest assertion on
its outcome, or waits on the thing itself with no time of its own; a wait
that never ends is the test's time-out. A deadline of the client's own is
counted through its seams (a clock the test drives, the transport's count of
expiries).

    scripts/check-test-waits.py [<build-dir> | <source-dir>]

Given a build folder (one with compile_commands.json), the sources are its
CMake source folder's and each is read with the flags the build compiles it
with (scripts/clangsource.py), a header or a source no target compiles with
those of every test source together; given a source folder, with those of
its newest build, or the system's Qt and GoogleTest headers.

Qt's test macros (QTRY_*, QVERIFY*, QCOMPARE*, QFAIL, QSKIP, QEXPECT_FAIL...)
are found in the text: they are names, and no other name spells them. Every
other wait is found in what the code calls, as the compiler reads it
(libclang): a wait through an `auto` variable, a spy held by a smart pointer
or a process reached through a reference is the same call. Refused: a spy's
wait, QTest::qWait, qWaitFor and qWaitForWindow*, a device's or process's
waitFor* with a time or the default one (-1 waits without), a sleep
(std::this_thread, usleep, QThread, qSleep), QThread::wait with a time, a
timed wait of the standard library (a condition's or future's wait_for),
QElapsedTimer and QDeadlineTimer, a std::chrono clock's now(), an event
loop that a timer ends, and a timer that re-arms the function it stands in
and counts its turns (a count handed on, or counted in its callable): the
count is a limit of so many turns of so many milliseconds. Only the files whose text names one of these are
parsed, and a file libclang cannot read without errors fails the check: an
unresolved call names no callee.
"""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import clangsource  # noqa: E402

# The waits that may stay, each by file, function and form, with why: they
# wait for no outcome, or are the helper every other wait goes through.
ALLOWED = [
    ("tests/support/turnuntil.h", "testsupport::TurnUntil", "qWaitFor",
     "the wait itself: it turns the loop a second at a time for as long as it takes"),
    ("tests/support/proofseams.h", "testsupport::HeldProofStep::awaitStep", "timed wait",
     "looks at the worker's step and whether a proof still runs, a millisecond at a time, with no limit"),
    ("tests/support/scriptedresolver.h", "testsupport::ScriptedResolver::resolve", "timed wait",
     "the scripted lookup's own length, cut short by release(); it waits for no outcome"),
    ("tests/support/wizardpagetestsupport.cpp", "wizardtest::Settle", "QElapsedTimer",
     "lets a wizard's queued events run for a fixed while; it waits for no outcome"),
    ("tests/support/exchangeclock.h", "testsupport::ExchangeClock", "clock",
     "the clock that tests drive: it counts the time spent in exchanges, and waits for nothing"),
    ("tests/gui/richtext/pageproof_test.cpp", "PageProofTest_AWorkerWaitsWhileTheWindowLaysAStepOut_Test::TestBody",
     "sleep", "gives a worker that would not wait the time to prove a step; one that waits passes at any speed"),
    ("tests/gui/richtext/proofchild_test.cpp", "PaintsHeldUp::eventFilter", "sleep",
     "holds a paint up as a busy machine does, a time past the allowance it is to pass; it waits for no outcome"),
    ("tests/view/messages/editor/messageeditor_test.cpp",
     "MessageEditorTest_AllVerifiedShowsOnlyForConfirmationZeroAndNoAttachmentsShowNothing_Test::TestBody", "qWait",
     "gives a box that must not show the time to show; it waits for no outcome"),
    ("tests/view/messages/browser/messagebrowserwindow_test.cpp",
     "messagebrowsertest::MessageBrowserTest_ASecondClickWhileThePaneFillsOpensOnceItIsWhole_Test::TestBody", "qWait",
     "gives a second opening that must not happen the time to happen; it waits for no outcome"),
    ("tests/network/exchange_test.cpp",
     "ServerExchange_WhatTheClientDoesBetweenExchangesSpendsNoneOfASharedDeadline_Test::TestBody", "sleep",
     "the client's own work between exchanges, longer than the deadline; it waits for no outcome"),
    ("tests/network/exchange_test.cpp", "ServerExchange_TheTestsClockStandsStillBetweenExchanges_Test::TestBody",
     "sleep", "the client's own work before it asks, longer than the deadline; it waits for no outcome"),
    ("tests/component/servercall_test.cpp", "ActionDeadlineTest_TheUsersAnswerIsNotTheServersTime_Test::TestBody",
     "sleep", "the user's time to answer, longer than the deadline; it waits for no outcome"),
    ("tests/client/clientprocess_test.cpp",
     "ClientProcess_SigintAndSigtermEndTheClientWithStatusOneAndAMessage_Test::TestBody", "sleep",
     "lets the client's event loop run before the signal, which must end it wherever it stands"),
    ("tests/client/clientprocess_test.cpp",
     "ClientProcess_SigtermWhileARequestWaitsForTheServerEndsTheClient_Test::TestBody", "sleep",
     "lets the request reach its wait before the signal, which must end the client wherever it stands"),
    ("tests/client/clientprocess_test.cpp", "ClientProcess_SigpipeDoesNotEndTheClient_Test::TestBody", "waitFor",
     "gives a client that SIGPIPE would end the time to end; it waits for no outcome"),
    # The client's own deadlines are real time on the wire: these measure
    # that an exchange lasted at least its deadline, which a slower machine
    # only lengthens.
    ("tests/network/exchange_test.cpp",
     "ServerExchange_TrickledReplyFailsAtTheDeadlineOfTheWholeExchange_Test::TestBody", "clock",
     "measures that the exchange lasted its deadline, a lower bound; it waits for nothing"),
    ("tests/network/exchange_test.cpp", "ServerExchange_ExchangesUnderASharedDeadlineEndTogetherByIt_Test::TestBody",
     "clock", "measures that the exchanges lasted their deadline, a lower bound; it waits for nothing"),
    ("tests/network/resolution_test.cpp", "Resolution_SlowLookupIsBoundedByTheExchangesOneDeadline_Test::TestBody",
     "clock", "measures that the exchange lasted the lookup or the deadline, a lower bound; it waits for nothing"),
    ("tests/testserver/faults_test.cpp", "TestServerFaultDelay_HoldsTheReplyBack_Test::TestBody", "clock",
     "measures that the server held its reply, a lower bound; it waits for nothing"),
    ("tests/testserver/faults_test.cpp", "TestServerFaultTrickle_SendsTheWholeReplyAByteAtATime_Test::TestBody",
     "clock", "measures that the server trickled its reply, a lower bound; it waits for nothing"),
]

# Qt's test macros, each of which returns from the function it is in.
QT_TEST_MACRO = re.compile(
    r"\b(QTRY_[A-Z_]+|QVERIFY[A-Z0-9_]*|QCOMPARE[A-Z_]*|QFAIL|QSKIP|QEXPECT_FAIL|QFETCH[A-Z_]*|QWARN|"
    r"QTEST[A-Z_]*|QBENCHMARK[A-Z_]*|QFINDTESTDATA)\b")
# The names through which a file can wait: the files that name none are not
# parsed.
WAIT_NAME = re.compile(
    r"\b(qWait\w*|qSleep|sleep_for|sleep_until|u?sleep|nanosleep|msleep|QDeadlineTimer|QElapsedTimer|"
    r"elapsed|hasExpired|remainingTime)\b|"
    r"\b(wait|wait_for|wait_until|try_lock_for|try_lock_until|try_acquire_for|try_acquire_until|now|"
    r"waitFor(Started|Finished|ReadyRead|BytesWritten|Connected|Disconnected|Encrypted|NewConnection))\s*\(")
# A timer that ends an event loop by its quit() or exit(), or that may re-arm
# the function it stands in.
TIMER = re.compile(r"\bsingleShot\b")
LOOP_END = re.compile(r"\b(quit|exit)\b")

def code_of(text):
    """The source without comments, literals and #include lines."""
    return re.sub(r"^[ \t]*#[ \t]*include[^\n]*", "", clangsource.code_of(text), flags=re.M)


def may_rearm(code):
    """Whether a timer of the code names the function it stands in: it may
    re-arm it (libclang tells)."""
    defined = clangsource.functions(code)
    for match in TIMER.finditer(code):
        function = clangsource.function_at(defined, match.start())
        opening = code.find("(", match.end())
        if function is None or opening < 0:
            continue
        arguments = code[opening:clangsource.matching(code, opening, "(", ")") + 1]
        if re.search(r"\b" + re.escape(function.short) + r"\s*(?:<[^;(){}]*>)?\s*\(", arguments):
            return True
    return False


def source_root(build):
    with open(os.path.join(build, "CMakeCache.txt")) as cache:
        for line in cache:
            if line.startswith("CMAKE_HOME_DIRECTORY:"):
                return line.split("=", 1)[1].strip()
    raise SystemExit(build + ": no CMAKE_HOME_DIRECTORY in CMakeCache.txt")


FUNCTIONS = {"FUNCTION_DECL", "CXX_METHOD", "CONSTRUCTOR", "DESTRUCTOR", "FUNCTION_TEMPLATE",
             "CONVERSION_FUNCTION"}
PROCESS_CLASSES = {"QIODevice", "QProcess", "QAbstractSocket", "QTcpSocket", "QLocalSocket", "QUdpSocket",
                   "QSslSocket", "QFileDevice", "QSerialPort"}
SLEEPS = {"std::this_thread::sleep_for", "std::this_thread::sleep_until", "usleep", "sleep", "nanosleep",
          "QThread::sleep", "QThread::msleep", "QThread::usleep", "QTest::qSleep"}


# The standard library's waits with a time: a condition, a future, a timed
# lock.
TIMED_WAITS = {"wait_for", "wait_until", "try_lock_for", "try_lock_until", "try_acquire_for", "try_acquire_until"}


def tokens_of(cursor):
    return [token.spelling for token in cursor.get_tokens()]


def no_limit(argument):
    """Whether an argument spells a wait without a time of its own."""
    text = "".join(tokens_of(argument))
    return text in ("-1", "QDeadlineTimer::Forever", "QDeadlineTimer(QDeadlineTimer::Forever)",
                    "std::numeric_limits<unsigned long>::max()", "ULONG_MAX")


def explicit_arguments(call, path):
    """The arguments written at the call, without the defaulted ones."""
    return [argument for argument in call.get_arguments()
            if argument.extent.start.file is not None and argument.extent.start.file.name == path
            and list(argument.get_tokens())]


def refers_to_loop_quit(cursor):
    for node in cursor.walk_preorder():
        referenced = node.referenced
        if referenced is not None and referenced.kind.name == "CXX_METHOD" and \
                clangsource.qualified(referenced) in ("QEventLoop::quit", "QEventLoop::exit"):
            return True
    return False


def callees(call):
    """What a call may reach: its callee, or, in a template where the callee
    waits for the template's types, every function its name stands for."""
    if call.referenced is not None:
        return [call.referenced]
    for child in call.get_children():
        named = child.referenced
        if named is not None and named.kind.name == "OVERLOADED_DECL_REF":
            library = clangsource.cindex().conf.lib
            return [library.clang_getOverloadedDecl(named, index)
                    for index in range(library.clang_getNumOverloadedDecls(named))]
        break
    return []


def rearms_counting(call, function):
    """Whether a timer's call re-arms the function it stands in and counts
    its turns: the function called again from the timer with a count handed
    on (a parameter plus or minus), or the timer's callable counting (++,
    --, +=, -=). The count is a limit of wall-clock time: so many turns of
    so many milliseconds."""
    if function is None or not any(clangsource.qualified(c) == "QTimer::singleShot" for c in callees(call)):
        return False
    usr = function.get_usr()
    for node in call.walk_preorder():
        if node.kind.name != "CALL_EXPR" or not any(c.get_usr() == usr for c in callees(node)):
            continue
        if any(token in ("+", "-") for argument in node.get_arguments() for token in tokens_of(argument)) or \
                any(token in ("++", "--", "+=", "-=") for token in tokens_of(call)):
            return True
    return False


def judge_call(call, path):
    """The form of wait a call makes, and why it is one; None for no wait."""
    callee = call.referenced
    if callee is None:
        return None
    name = clangsource.qualified(callee)
    short = callee.spelling
    owner = name.rsplit("::", 1)[0] if "::" in name else ""
    if name == "QSignalSpy::wait":
        return ("QSignalSpy::wait", "a spy's wait gives up after a time, five seconds when none is given")
    if name in ("QTest::qWait",):
        return ("qWait", "waits a fixed time for whatever it waits for")
    if name == "QTest::qWaitFor":
        return ("qWaitFor", "gives up after a time, five seconds when none is given")
    if name in ("QTest::qWaitForWindowExposed", "QTest::qWaitForWindowActive"):
        return ("qWaitForWindow", "gives up after a time, five seconds when none is given")
    if name in SLEEPS:
        return ("sleep", "a sleep is a guess at how long the work takes")
    if short.startswith("waitFor") and owner in PROCESS_CLASSES:
        arguments = explicit_arguments(call, path)
        if arguments and no_limit(arguments[0]):
            return None
        return ("waitFor", "gives up after a time, thirty seconds when none is given: pass -1")
    if name == "QThread::wait":
        arguments = explicit_arguments(call, path)
        if not arguments or no_limit(arguments[0]):
            return None
        return ("QThread::wait", "a thread's wait with a time gives up after it")
    if owner in ("QElapsedTimer", "QDeadlineTimer"):
        return (owner, "a bound of wall-clock time")
    if short == "now" and owner.startswith("std::chrono::"):
        return ("clock", "the wall clock read as a bound")
    if name.startswith("std::") and short in TIMED_WAITS:
        return ("timed wait", "gives up after its time")
    if name == "QTimer::singleShot" and refers_to_loop_quit(call):
        return ("QEventLoop", "an event loop ended by a timer gives up after its time")
    return None


def findings_in(path, flags):
    """Every wait in one file: (line, function, form, why)."""
    cindex = clangsource.cindex()
    try:
        unit = clangsource.parse(path, flags)
    except cindex.TranslationUnitLoadError:
        return [(0, "", "unread", "libclang could not read the file")]
    # A call the compiler cannot resolve names no callee: a file read with
    # errors would hide the waits it makes.
    found = [(diagnostic.location.line, "", "unread", "libclang cannot read it: " + diagnostic.spelling)
             for diagnostic in unit.diagnostics if diagnostic.severity >= cindex.Diagnostic.Error]

    def visit(children, function, defined):
        for child in children:
            location = child.location
            if location.file is None or location.file.name != path:
                continue
            kind = child.kind.name
            inner, inner_defined = function, defined
            if kind in FUNCTIONS and child.is_definition():
                inner, inner_defined = clangsource.qualified(child), child
            elif kind in ("CLASS_DECL", "STRUCT_DECL", "CLASS_TEMPLATE") and not function:
                inner = clangsource.qualified(child)
            if kind == "CALL_EXPR":
                verdict = judge_call(child, path)
                if verdict:
                    found.append((location.line, inner, verdict[0], verdict[1]))
                elif rearms_counting(child, defined):
                    found.append((location.line, inner, "counted timer",
                                  "a timer that re-arms itself so many times gives up after so many of its turns"))
            elif kind == "TYPE_REF":
                named = clangsource.qualified(child.referenced) if child.referenced is not None else ""
                if named in ("QElapsedTimer", "QDeadlineTimer"):
                    found.append((location.line, inner, named, "a bound of wall-clock time"))
            visit(child.get_children(), inner, inner_defined)

    visit(clangsource.file_tops(unit, path), "", None)
    return found


def allowed(relative, function, form):
    for path, owner, allowed_form, _ in ALLOWED:
        if path == relative and allowed_form == form and (function == owner or function.startswith(owner + "::")):
            return True
    return False


def main(argv):
    where = os.path.abspath(argv[0] if argv else os.path.join(os.path.dirname(__file__), ".."))
    if os.path.exists(os.path.join(where, "compile_commands.json")):
        root, build = os.path.abspath(source_root(where)), where
    else:
        root, build = where, None

    problems = []
    parsed = []
    for path in map(str, clangsource.sources(root, ["tests"], (".cpp", ".h"))):
        relative = os.path.relpath(path, root)
        with open(path, encoding="utf-8", errors="replace") as file:
            code = code_of(file.read())
        for number, line in enumerate(code.split("\n"), 1):
            for match in QT_TEST_MACRO.finditer(line):
                problems.append(f"{relative}:{number}: {match.group(1)}: a Qt test macro returns from the function "
                                "when it fails, and the gtest body passes: assert on testsupport::TurnUntil")
        if WAIT_NAME.search(code) or TIMER.search(code) and (LOOP_END.search(code) or may_rearm(code)):
            parsed.append(path)

    flags = clangsource.Flags(root, build) if parsed else None
    if flags:
        flags.join_under("tests")
    for path, found in zip(parsed, clangsource.parsed_each(parsed, findings_in, flags)):
        relative = os.path.relpath(path, root)
        for item in found:
            if len(item) != 4:  # The source could not be judged at all.
                problems.append(f"{relative}: not read: {item[-1]}")
                continue
            line, function, form, why = item
            if not allowed(relative, function, form):
                problems.append(f"{relative}:{line}: {form} in {function or 'file scope'}: {why}")

    return clangsource.verdict(problems, "  a wait under a wall-clock limit: wait through testsupport::TurnUntil"
                                         " (tests/support/turnuntil.h) and assert on its outcome")


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
