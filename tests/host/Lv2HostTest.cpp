/*
 * Loads the built LV2 plug-in through JUCE's hosting and checks what it reports: its URI and
 * stereo ports, its six parameters, its one preset, and that it returns audio unchanged at its
 * defaults. Each test gets a fresh plug-in and instance from the fixture, and the audio test
 * round-trips 32-bit float WAV files through the two local helpers and renderStereo.
 */
#include "HostedPlugin.h"
#include "ProcessorRender.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <cstring>

using namespace quorvel::host;

namespace
{
// Port symbols in host order, index for index with parameterNames; each hosted parameter's ID is
// expected to be one of these after a "sym:" prefix.
constexpr const char* parameterIds[] = { "toms", "fromms", "todelta", "fromdelt", "clamplev", "highpass" };

// Writes a 32-bit floating-point WAV at the shared rate, so reading it back gives the same floats
// bit for bit. A failed ASSERT here only returns from this helper; the test is marked failed and
// carries on.
void writeWav (const juce::File& file, const juce::AudioBuffer<float>& audio)
{
    juce::WavAudioFormat wav;
// The writer options arrived in JUCE 8.0.9, which deprecated the older form.
#if JUCE_VERSION >= 0x080009
    std::unique_ptr<juce::OutputStream> stream (file.createOutputStream());
    const auto options = juce::AudioFormatWriterOptions()
                             .withSampleRate (sampleRate)
                             .withNumChannels (audio.getNumChannels())
                             .withBitsPerSample (32)
                             .withSampleFormat (juce::AudioFormatWriterOptions::SampleFormat::floatingPoint);
    // The writer is released at the function's end, which completes the file before a caller reads
    // it.
    const auto writer = wav.createWriterFor (stream, options);
#else
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (file.createOutputStream().release(), sampleRate,
                                                                          (unsigned int) audio.getNumChannels(), 32, {}, 0));
#endif
    ASSERT_NE (writer, nullptr);
    ASSERT_TRUE (writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples()));
}

// An unreadable file gives an empty buffer, so the callers' channel and length assertions fail
// instead of reading out of range.
juce::AudioBuffer<float> readWav (const juce::File& file)
{
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (file.createInputStream().release(), true));

    if (reader == nullptr)
        return {};

    juce::AudioBuffer<float> audio ((int) reader->numChannels, (int) reader->lengthInSamples);
    reader->read (&audio, 0, audio.getNumSamples(), 0, true, true);
    return audio;
}
} // namespace

class Lv2Host : public testing::Test
{
protected:
    // A failed assertion here stops the test before its body runs, so the bodies use plugin and
    // instance without checks.
    void SetUp() override
    {
        plugin = HostedPlugin::loadLv2();
        ASSERT_TRUE (plugin->wasFound()) << plugin->getError().toStdString();
        instance = plugin->createInstance();
        ASSERT_NE (instance, nullptr) << plugin->getError().toStdString();
    }

    std::unique_ptr<HostedPlugin> plugin;
    std::unique_ptr<juce::AudioPluginInstance> instance;
};

TEST_F (Lv2Host, IsFoundByItsUriWithStereoPorts)
{
    const auto& description = plugin->getDescription();
    EXPECT_EQ (description.pluginFormatName, "LV2");
    EXPECT_EQ (description.fileOrIdentifier, HostedPlugin::getLv2Uri());
    EXPECT_TRUE (HostedPlugin::getLv2Uri().startsWith ("https://www.quorvel.example/"));

    // LV2 has fixed ports and no layout negotiation: the bundle declares the stereo pair.
    EXPECT_EQ (description.numInputChannels, 2);
    EXPECT_EQ (description.numOutputChannels, 2);

    juce::AudioProcessor::BusesLayout stereo;
    stereo.inputBuses.add (juce::AudioChannelSet::stereo());
    stereo.outputBuses.add (juce::AudioChannelSet::stereo());
    EXPECT_TRUE (instance->checkBusesLayoutSupported (stereo));
}

// The parameters are control ports in their own units, which JUCE's host maps linearly onto 0 to 1.
TEST_F (Lv2Host, CarriesTheSixParametersAsControlPortsWithTheirIdsNamesDefaultsAndTexts)
{
    struct Expected
    {
        float defaultValue;
        const char* textAtZero;
        const char* textAtOne;
    };

    // Soft-clamp Level: -10 to +30 dB from +10 dB; DC Remover: 1 to 100 Hz from 10 Hz.
    const Expected expected[] = { { 0.0f, "Off", "On" }, { 0.0f, "Off", "On" }, { 0.0f, "Off", "On" }, { 0.0f, "Off", "On" }, { 0.5f, "-10", "30" }, { 9.0f / 99.0f, "1", "100" } };

    // Worked defaults: +10 dB in -10 to +30 is (10 + 10) / 40 = 0.5; 10 Hz in 1 to 100 is (10 - 1)
    // / 99 = 9/99.
    for (size_t index = 0; index < 6; ++index)
    {
        SCOPED_TRACE (parameterIds[index]);
        // Found by display name, then required to sit at the same index, so names, order and IDs
        // must all agree.
        auto* parameter = dynamic_cast<juce::HostedAudioProcessorParameter*> (findParameter (*instance, parameterNames[index]));
        ASSERT_NE (parameter, nullptr);
        EXPECT_EQ (parameter->getParameterIndex(), (int) index);

        // JUCE's host names a control port's parameter "sym:" and the port's symbol, the parameter's ID.
        EXPECT_EQ (parameter->getParameterID(), juce::String ("sym:") + parameterIds[index]);
        EXPECT_EQ (parameter->isBoolean(), index < 4);
        EXPECT_FLOAT_EQ (parameter->getValue(), expected[index].defaultValue);
        EXPECT_FLOAT_EQ (parameter->getDefaultValue(), expected[index].defaultValue);
        // Normalised 0 and 1 give the ends of each range: Off and On for switches, the knobs'
        // bounds as bare numbers.
        EXPECT_EQ (parameter->getText (0.0f, 100), expected[index].textAtZero);
        EXPECT_EQ (parameter->getText (1.0f, 100), expected[index].textAtOne);
    }

    // Six parameters and the host's own bypass, LV2's "enabled" port.
    EXPECT_EQ (instance->getParameters().size(), 7);
    ASSERT_NE (instance->getBypassParameter(), nullptr);
    EXPECT_EQ (instance->getBypassParameter()->getName (100), "Bypass");
}

TEST_F (Lv2Host, OffersOnePresetNamedUntitled)
{
    EXPECT_EQ (instance->getNumPrograms(), 1);
    EXPECT_EQ (instance->getProgramName (0), "Untitled");
    EXPECT_EQ (instance->getCurrentProgram(), 0);
}

TEST_F (Lv2Host, AppliedToAWavFileAtItsDefaultsReturnsTheFileUnchanged)
{
    const juce::TemporaryFile source (".wav"), applied (".wav");
    // numFrames is 512 + 160 + 511 + 1 + 300 = 1484, exactly the shared block sizes, so every
    // frame is processed.
    const auto input = makeInput();

    juce::AudioBuffer<float> sourceAudio (2, numFrames);
    sourceAudio.copyFrom (0, 0, input.left.data(), numFrames);
    sourceAudio.copyFrom (1, 0, input.right.data(), numFrames);
    writeWav (source.getFile(), sourceAudio);

    const auto fromFile = readWav (source.getFile());
    ASSERT_EQ (fromFile.getNumChannels(), 2);
    ASSERT_EQ (fromFile.getNumSamples(), numFrames);

    // The plug-in gets the samples as read back from the file, so the whole file path is
    // exercised.
    const StereoSignal fileSignal { { fromFile.getReadPointer (0), fromFile.getReadPointer (0) + numFrames },
                                    { fromFile.getReadPointer (1), fromFile.getReadPointer (1) + numFrames } };
    const auto output = renderStereo (*instance, fileSignal);

    juce::AudioBuffer<float> outputAudio (2, numFrames);
    outputAudio.copyFrom (0, 0, output.left.data(), numFrames);
    outputAudio.copyFrom (1, 0, output.right.data(), numFrames);
    writeWav (applied.getFile(), outputAudio);

    const auto result = readWav (applied.getFile());
    ASSERT_EQ (result.getNumChannels(), 2);
    ASSERT_EQ (result.getNumSamples(), numFrames);

    // Bit-for-bit against the generated audio: any change at the defaults, down to one ulp, fails.
    for (int channel = 0; channel < 2; ++channel)
        EXPECT_EQ (std::memcmp (result.getReadPointer (channel), sourceAudio.getReadPointer (channel), sizeof (float) * (size_t) numFrames), 0)
            << "channel " << channel;
}
