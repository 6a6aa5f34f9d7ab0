#include "ExpectedJuceAssertions.h"

#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>

namespace
{
/** JUCE's log during the tests: a failed JUCE assertion fails the running test and the whole run.
    Builds with JUCE_LOG_ASSERTIONS report every failed jassert here, from whichever thread it fails on. */
class AssertionFailureLogger final : public juce::Logger
{
public:
    AssertionFailureLogger() = default;

    int getNumAssertionFailures() const noexcept { return numAssertionFailures.load(); }

private:
    void logMessage (const juce::String& message) override
    {
        if (! message.startsWith ("JUCE Assertion failure"))
        {
            std::fprintf (stderr, "%s\n", message.toRawUTF8());
            return;
        }

        if (ExpectedJuceAssertions::areExpected())
        {
            std::fprintf (stderr, "%s (expected)\n", message.toRawUTF8());
            return;
        }

        ++numAssertionFailures;

        // Outside a test (while JUCE starts or shuts down) the count alone fails the run.
        if (testing::UnitTest::GetInstance()->current_test_info() != nullptr)
            ADD_FAILURE() << message;
        else
            std::fprintf (stderr, "%s\n", message.toRawUTF8());
    }

    std::atomic<int> numAssertionFailures { 0 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AssertionFailureLogger)
};
} // namespace

int main (int argc, char** argv)
{
    AssertionFailureLogger logger;
    juce::Logger::setCurrentLogger (&logger);
    int result = 0;

    {
        // One JUCE initialiser for the whole run, so that message-thread code, timers and graphics work.
        juce::ScopedJuceInitialiser_GUI juce;

        testing::InitGoogleTest (&argc, argv);
        result = RUN_ALL_TESTS();

        if (! GTEST_FLAG_GET (list_tests) && testing::UnitTest::GetInstance()->test_to_run_count() == 0)
        {
            std::fprintf (stderr, "No test ran: failing rather than passing an empty run.\n");
            result = 1;
        }
    }

    juce::Logger::setCurrentLogger (nullptr);

    if (logger.getNumAssertionFailures() > 0)
    {
        std::fprintf (stderr, "%d JUCE assertion(s) failed.\n", logger.getNumAssertionFailures());
        result = 1;
    }

    return result;
}
