// The writer thread: writes in the order given, each one's answer told only
// once it has finished, and nothing given dropped when the writer goes.

#include <gtest/gtest.h>

#include <future>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/file_writer.hpp"

namespace orvel {
namespace {

// Each write runs on the writer's own thread, while its answer runs on the caller's thread, from
// inside collect() or finish(). finish() waits for the writes given so far and delivers their
// answers, so what those writes touched can be read after it without a lock. Where the state in
// between matters, a promise holds a write back, so the outcome does not depend on timing.
TEST(FileWriter, WritesRunAndAnswerInTheOrderGiven) {
    FileWriter writer;
    std::vector<int> ran;       // touched by the writer's thread only until finish()
    std::vector<int> answered;  // touched here only
    for (int i = 0; i < 20; ++i) {
        writer.write([&ran, i] { ran.push_back(i); }, [&answered, i](bool) { answered.push_back(i); });
    }
    writer.finish();
    std::vector<int> expected;
    for (int i = 0; i < 20; ++i) expected.push_back(i);
    EXPECT_EQ(ran, expected);
    EXPECT_EQ(answered, expected);
    EXPECT_FALSE(writer.busy());
}

TEST(FileWriter, AnswerComesOnlyOnceTheWriteHasFinished) {
    struct Case {
        const char* name;
        bool fails;
    };
    for (const Case& c : {Case{"succeeds", false}, Case{"fails", true}}) {
        SCOPED_TRACE(c.name);
        FileWriter writer;
        std::promise<void> release;
        // A shared_future can be copied, so the lambda holding it can be too; one holding a plain
        // future could only be moved.
        std::shared_future<void> released = release.get_future().share();
        // Empty means not told yet, which a plain bool could not tell apart from a failed write.
        std::optional<bool> answer;
        writer.write(
            [released, fails = c.fails] {
                released.wait();
                if (fails) throw std::runtime_error("disk full");
            },
            [&answer](bool written) { answer = written; });
        // Still writing: nothing to tell, however often the frame loop asks.
        writer.collect();
        writer.collect();
        EXPECT_FALSE(answer.has_value());
        EXPECT_TRUE(writer.busy());
        // The release must come before finish(): finish() waits for the write and the write waits
        // for the promise, so the other order would hang.
        release.set_value();
        writer.finish();
        ASSERT_TRUE(answer.has_value());
        EXPECT_EQ(*answer, !c.fails);
    }
}

TEST(FileWriter, AFailedWriteDoesNotStopTheOnesAfterIt) {
    FileWriter writer;
    std::vector<bool> answers;
    writer.write([] { throw std::runtime_error("read-only"); }, [&answers](bool written) { answers.push_back(written); });
    writer.write([] {}, [&answers](bool written) { answers.push_back(written); });
    writer.finish();
    EXPECT_EQ(answers, (std::vector<bool>{false, true}));
}

TEST(FileWriter, WritesStillWaitingFinishWhenTheWriterGoes) {
    // Declared outside the block because the writer's destructor still runs the writes that push
    // to it.
    std::vector<int> ran;
    bool answered = false;
    {
        FileWriter writer;
        std::promise<void> release;
        std::shared_future<void> released = release.get_future().share();
        // Keeps the thread busy, so the five writes below are still queued when they are given.
        writer.write([released] { released.wait(); });
        for (int i = 0; i < 5; ++i) writer.write([&ran, i] { ran.push_back(i); }, [&answered](bool) { answered = true; });
        release.set_value();
    }
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_FALSE(answered) << "nobody is left to tell";
}

TEST(FileWriter, AnAnswerMayGiveTheNextWrite) {
    FileWriter writer;
    std::vector<std::string> ran;
    writer.write([&ran] { ran.push_back("replay"); },
                 [&](bool written) {
                     if (written) writer.write([&ran] { ran.push_back("save removed"); });
                 });
    // The first call delivers the answer that gives the second write; the second call makes sure
    // that write has run too.
    writer.finish();
    writer.finish();
    EXPECT_EQ(ran, (std::vector<std::string>{"replay", "save removed"}));
}

}  // namespace
}  // namespace orvel
