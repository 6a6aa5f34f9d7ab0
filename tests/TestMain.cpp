#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <cstdio>

int main (int argc, char** argv)
{
    // One JUCE initialiser for the whole run, so that message-thread code, timers and graphics work.
    juce::ScopedJuceInitialiser_GUI juce;

    testing::InitGoogleTest (&argc, argv);
    const int result = RUN_ALL_TESTS();

    if (! GTEST_FLAG_GET (list_tests) && testing::UnitTest::GetInstance()->test_to_run_count() == 0)
    {
        std::fprintf (stderr, "No test ran: failing rather than passing an empty run.\n");
        return 1;
    }

    return result;
}
