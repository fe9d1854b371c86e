/*
 * Tests DeviceLink, which runs work on a thread of its own and hands each answer back to the
 * calling thread through a guard. Each test builds a Link, queues work with run, runUnheld or
 * letGoAfter, and then waits with idle while the event loop turns, because answers arrive only
 * through that loop.
 */
#include "CorvelError.h"
#include "DeviceLink.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// A DeviceLink whose guard records the errors it reports.
struct Link {
    QStringList errors;
    // The guard runs each answer and records the text of any CorvelError instead of letting it
    // escape.
    DeviceLink link{[this](const std::function<void()>& answer) {
        try {
            answer();
        } catch (const CorvelError& e) {
            errors << e.text();
        }
    }};
    // Processes events for up to 5000 ms and returns false if work is still pending after that.
    bool idle() { return QTest::qWaitFor([this] { return link.pending() == 0; }, 5000); }
};

TEST(DeviceLink, WorkRunsOnItsOwnThreadAndEachAnswerComesBackInOrderOnTheCallersThread)
{
    Link l;
    QStringList seen;
    QList<bool> workOnCaller;
    for (const QString& name : {QStringLiteral("first"), QStringLiteral("second"), QStringLiteral("third")}) {
        // Work and answer run on different threads, so both lambdas share this flag through the
        // shared_ptr.
        auto onCaller = std::make_shared<bool>(true);
        l.link.run([onCaller, caller = QThread::currentThread()](DeviceSession&) { *onCaller = QThread::currentThread() == caller; },
                   [&, name, onCaller] {
                       seen << name + (QThread::currentThread() == QCoreApplication::instance()->thread() ? QString() : QStringLiteral(" elsewhere"));
                       workOnCaller << *onCaller;
                   });
    }
    EXPECT_TRUE(seen.isEmpty());  // nothing is waited for
    ASSERT_TRUE(l.idle());
    EXPECT_EQ(seen, (QStringList{"first", "second", "third"}));
    EXPECT_EQ(workOnCaller, (QList<bool>{false, false, false}));
}

TEST(DeviceLink, AnErrorOfTheWorkReachesTheGuardAndItsContinuationIsLeftOut)
{
    Link l;
    bool continued = false;
    l.link.run([](DeviceSession&) { throw CorvelError(QStringLiteral("IFD_Connect NOT OK !")); }, [&] { continued = true; });
    ASSERT_TRUE(l.idle());
    EXPECT_FALSE(continued);
    EXPECT_EQ(l.errors, QStringList{"IFD_Connect NOT OK !"});
}

TEST(DeviceLink, HeldWorkWaitsAndRunsAfterTheWorkThatLetsItGo)
{
    Link l;
    QStringList order;
    l.link.hold();
    l.link.run([](DeviceSession&) {}, [&] { order << QStringLiteral("tab"); });
    // runUnheld passes the hold, so only "release" is there after 50 ms. letGoAfter then runs its
    // own work and answer before the held "tab".
    l.link.runUnheld([](DeviceSession&) {}, [&] { order << QStringLiteral("release"); });
    QTest::qWait(50);
    EXPECT_EQ(order, QStringList{"release"});
    l.link.letGoAfter([](DeviceSession&) {}, [&] { order << QStringLiteral("open"); });
    ASSERT_TRUE(l.idle());
    EXPECT_EQ(order, (QStringList{"release", "open", "tab"}));
}

TEST(DeviceLink, GoingAwayStopsLongWorkAndLeavesItsAnswerOut)
{
    bool answered = false;
    auto stopped = std::make_shared<std::atomic_bool>(false);
    {
        Link l;
        l.link.run(
            [stopped](DeviceSession& session) {
                while (!session.stopRequested())
                    QThread::msleep(5);
                *stopped = true;
            },
            [&] { answered = true; });
        // Lets the work enter its loop before Link is destroyed, which must stop the work and drop
        // its answer.
        QTest::qWait(20);
    }
    EXPECT_TRUE(stopped->load());
    QTest::qWait(20);
    EXPECT_FALSE(answered);
}

}  // namespace
