// SPDX-FileCopyrightText: 2026 Quorvel
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "AudioProcessorQuorvel.h"
#include "ClassicLocale.h"
#include "EditorSize.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <type_traits>

#if defined(__SSE2__) || defined(_M_X64)
    #define QUORVEL_X86_INTRINSICS 1
    #include <immintrin.h>
#endif

namespace juce
{

namespace
{
    constexpr int counterMask = (1 << 18) - 1;

    constexpr bool isPlausibleSampleRate (double rate) noexcept
    {
        return rate > 999.0 && rate < 10000000001.0;
    }

    constexpr float inputCeiling = 20.0f;
    constexpr float leftInputFloor = -30.0f;
    constexpr float rightInputFloor = -20.0f;

    /** Limits to [floor, ceiling]. On x86 with the maximum and minimum instructions, in the single form
        here and the four-wide one below, so that every sample meets one rule: a NaN passes unchanged (the
        instructions return their second operand, as the comparisons `floor > v` and `ceiling < v` fail),
        and while denormals are flushed a denormal sample becomes the zero of its sign. A select compiled
        from the comparisons would keep a denormal's bits instead. */
    inline float clampInput (float sample, float floor) noexcept
    {
#ifdef QUORVEL_X86_INTRINSICS
        return _mm_cvtss_f32 (_mm_min_ss (_mm_set_ss (inputCeiling), _mm_max_ss (_mm_set_ss (floor), _mm_set_ss (sample))));
#else
        return sample > inputCeiling ? inputCeiling : (sample < floor ? floor : sample);
#endif
    }

#if defined(QUORVEL_X86_INTRINSICS) && (defined(__GNUC__) || defined(__clang__))
    #define QUORVEL_CLAMP_WITH_AVX 1

    /** clampInput on a run of samples in place, sixteen at a time (two vectors of eight): the same
        instructions in their eight-wide form, which follow the same rules. */
    __attribute__ ((target ("avx"))) void clampInputsEightWide (float* samples, int numSamples, float floor) noexcept
    {
        const __m256 low = _mm256_set1_ps (floor), high = _mm256_set1_ps (inputCeiling);
        int i = 0;

        for (; i + 16 <= numSamples; i += 16)
        {
            const __m256 a = _mm256_loadu_ps (samples + i), b = _mm256_loadu_ps (samples + i + 8);
            _mm256_storeu_ps (samples + i, _mm256_min_ps (high, _mm256_max_ps (low, a)));
            _mm256_storeu_ps (samples + i + 8, _mm256_min_ps (high, _mm256_max_ps (low, b)));
        }

        for (; i < numSamples; ++i)
            samples[i] = clampInput (samples[i], floor);
    }

    // Asked once, when the library is loaded: whether the processor and the system run AVX code.
    const bool avxAvailable = []
    {
        __builtin_cpu_init();
        return __builtin_cpu_supports ("avx") != 0;
    }();
#endif

    /** clampInput on a run of samples in place, several at a time on x86. */
    void clampInputs (float* samples, int numSamples, float floor) noexcept
    {
#ifdef QUORVEL_CLAMP_WITH_AVX
        if (avxAvailable)
        {
            clampInputsEightWide (samples, numSamples, floor);
            return;
        }
#endif

        int i = 0;

#ifdef QUORVEL_X86_INTRINSICS
        const __m128 low = _mm_set1_ps (floor), high = _mm_set1_ps (inputCeiling);

        for (; i + 8 <= numSamples; i += 8)
        {
            const __m128 a = _mm_loadu_ps (samples + i), b = _mm_loadu_ps (samples + i + 4);
            _mm_storeu_ps (samples + i, _mm_min_ps (high, _mm_max_ps (low, a)));
            _mm_storeu_ps (samples + i + 4, _mm_min_ps (high, _mm_max_ps (low, b)));
        }
#endif

        for (; i < numSamples; ++i)
            samples[i] = clampInput (samples[i], floor);
    }

    constexpr uint32 binaryXmlMagic = 0x21324356;
    constexpr const char* settingsTag = "settings";
    // Far beyond the dozen attributes a document holds; only a crafted one reaches it.
    constexpr size_t maxCarriedAttributes = 1000;

    String formatUtcTime (std::time_t time)
    {
        std::tm utc {};
#if JUCE_WINDOWS
        const bool brokenDown = gmtime_s (&utc, &time) == 0;
#else
        const bool brokenDown = gmtime_r (&time, &utc) != nullptr;
#endif

        char text[64] = {};

        if (brokenDown)
            std::strftime (text, sizeof (text), "%FT%TZ", &utc);

        return text;
    }

    /** The framework's string-to-double conversion of a text. That conversion accumulates an exponent
        in an int without a limit, which overflows on a crafted exponent of many digits; such an
        exponent means infinity or zero for any number a document can hold, so every exponent of more
        than nine digits is read as 999999999, which gives the same value. */
    double readAttributeNumber (const String& text)
    {
        std::string bytes (text.toRawUTF8());

        for (size_t i = 0; i < bytes.size(); ++i)
        {
            if (bytes[i] != 'e' && bytes[i] != 'E')
                continue;

            size_t start = i + 1;

            if (start < bytes.size() && (bytes[start] == '+' || bytes[start] == '-'))
                ++start;

            while (start < bytes.size() && bytes[start] == '0')
                ++start;

            size_t end = start;

            while (end < bytes.size() && bytes[end] >= '0' && bytes[end] <= '9')
                ++end;

            if (end - start > 9)
                bytes.replace (start, end - start, "999999999");
        }

        auto number = CharPointer_UTF8 (bytes.c_str());
        return CharacterFunctions::readDoubleValue (number);
    }

    /** Whether the text is well-formed UTF-8 of Unicode characters: no surrogate, none beyond U+10FFFF,
        no overlong form. Character references let a document name what is no character, and the parser
        stores it anyway: a surrogate as the bytes of one, a number far beyond U+10FFFF as bytes that
        read back as other characters or as the end of the text, so that a save writes something else. */
    bool isUnicodeText (const String& text) noexcept
    {
        const auto* bytes = reinterpret_cast<const uint8*> (text.toRawUTF8());

        while (*bytes != 0)
        {
            uint32 character = *bytes++;

            if (character < 0x80)
                continue;

            int numContinuations = 0;
            uint32 smallest = 0;

            if ((character & 0xe0) == 0xc0)
            {
                numContinuations = 1;
                smallest = 0x80;
                character &= 0x1f;
            }
            else if ((character & 0xf0) == 0xe0)
            {
                numContinuations = 2;
                smallest = 0x800;
                character &= 0x0f;
            }
            else if ((character & 0xf8) == 0xf0)
            {
                numContinuations = 3;
                smallest = 0x10000;
                character &= 0x07;
            }
            else
            {
                return false;
            }

            // The terminating zero is no continuation byte, so a cut sequence stops here.
            for (; numContinuations > 0; --numContinuations)
            {
                if ((*bytes & 0xc0) != 0x80)
                    return false;

                character = (character << 6) | (*bytes++ & 0x3fu);
            }

            if (character < smallest || character > 0x10ffff || (character >= 0xd800 && character <= 0xdfff))
                return false;
        }

        return true;
    }

    /** Truncated toward zero and written without a fraction. */
    String formatWholeNumber (double value)
    {
        // Room for the widest finite double; adding 0.0 turns -0 into 0.
        char text[std::numeric_limits<double>::max_exponent10 + 8];
        ClassicLocale::Snprintf (text, sizeof (text), "%.0f", std::trunc (value) + 0.0);
        return text;
    }
} // namespace

// Both buses are declared enabled: hosts and wrappers that take a processor's default layout as it is
// (the Standalone holder, some LV2 hosts) would otherwise open no channels at all.
AudioProcessorQuorvel::AudioProcessorQuorvel()
    : AudioProcessor (BusesProperties()
                          .withInput ("Input", AudioChannelSet::stereo(), true)
                          .withOutput ("Output", AudioChannelSet::stereo(), true))
{
}

AudioProcessorQuorvel::~AudioProcessorQuorvel() = default;

void AudioProcessorQuorvel::prepareToPlay (double, int)
{
    RequestPreCalculate();
}

void AudioProcessorQuorvel::releaseResources()
{
}

void AudioProcessorQuorvel::ProcessPerBuffer (AudioBuffer<float>&, int)
{
}

void AudioProcessorQuorvel::RequestPreCalculate() noexcept
{
    preCalculatePending.store (true, std::memory_order_release);
}

int AudioProcessorQuorvel::GetSwitchFadeFrames() const noexcept
{
    // Read as GetValidSampleRate reads it, without moving what that remembers.
    const double rate = getSampleRate();
    return jmax (1, roundToInt (switchFadeSeconds * (isPlausibleSampleRate (rate) ? rate : lastValidSampleRate)));
}

double AudioProcessorQuorvel::GetValidSampleRate() noexcept
{
    const double rate = getSampleRate();

    if (isPlausibleSampleRate (rate))
        lastValidSampleRate = rate;

    return lastValidSampleRate;
}

void AudioProcessorQuorvel::processBlock (AudioBuffer<float>& buffer, MidiBuffer&)
{
    processAudio (buffer, false);
}

void AudioProcessorQuorvel::processBlockBypassed (AudioBuffer<float>& buffer, MidiBuffer&)
{
    processAudio (buffer, true);
}

void AudioProcessorQuorvel::processAudio (AudioBuffer<float>& buffer, bool bypassed)
{
    ScopedNoDenormals noDenormals;

    const int ins = getTotalNumInputChannels();
    const int outs = jmin (getTotalNumOutputChannels(), buffer.getNumChannels());
    const int numSamples = buffer.getNumSamples();

    for (int channel = ins; channel < outs; ++channel)
        buffer.clear (channel, 0, numSamples);

    if (outs < 1)
    {
        ProcessPerBuffer (buffer, numSamples);
        return;
    }

    float* const left = buffer.getWritePointer (0);
    float* const right = outs >= 2 ? buffer.getWritePointer (1) : nullptr;

    ProcessPerBuffer (buffer, numSamples);

    if (numSamples < 1)
        return;

    if (! bypassFade.IsMoving())
        bypassFade.SetLength (GetSwitchFadeFrames());

    if (processedBefore)
        bypassFade.MoveTowards (bypassed);
    else
        bypassFade.JumpTo (bypassed);

    processedBefore = true;

    if (bypassFade.IsAtFirst())
    {
        processSpans (left, right, 0, numSamples);
        return;
    }

    // The effect runs on the host's input all the same, then gives way to that input as the fade says.
    for (int start = 0; start < numSamples; start += dryFrames)
    {
        const int length = jmin (dryFrames, numSamples - start);
        float* const outputs[] = { left + start, right != nullptr ? right + start : nullptr };

        for (int channel = 0; channel < 2 && outputs[channel] != nullptr; ++channel)
            std::copy (outputs[channel], outputs[channel] + length, dryInput[channel]);

        processSpans (left, right, start, length);

        for (int channel = 0; channel < 2 && outputs[channel] != nullptr; ++channel)
            bypassFade.Mix (outputs[channel], dryInput[channel], outputs[channel], length);

        bypassFade.Advance (length);
    }
}

void AudioProcessorQuorvel::processSpans (float* left, float* right, int start, int numSamples)
{
    // The frames are cut only where a recalculation falls due: a request pending at their start, or the
    // periodic count within them.
    for (const int end = start + numSamples; start < end;)
    {
        const int length = beginSpan (end - start);
        ProcessSpan (left + start, right != nullptr ? right + start : nullptr, length);
        start += length;
    }
}

int AudioProcessorQuorvel::beginSpan (int framesLeft)
{
    int counter = preCalculateCounter;

    // Read and cleared in one step, before the call: a request arriving at any moment after it, during
    // PreCalculate too, stays pending for the next frame.
    if (takePendingRequest() || counter == counterMask)
    {
        counter = 0;
        PreCalculate();
    }

    // The next periodic recalculation falls on the frame before which the count stands at 2^18 - 1.
    const int length = jmin (framesLeft, counterMask - counter);
    preCalculateCounter = counter + length;
    return length;
}

bool AudioProcessorQuorvel::takePendingRequest() noexcept
{
    // The plain load keeps the frames without a request free of a read-modify-write.
    return preCalculatePending.load (std::memory_order_relaxed) && preCalculatePending.exchange (false, std::memory_order_acquire);
}

float AudioProcessorQuorvel::ClampLeftInput (float sample) noexcept
{
    return clampInput (sample, leftInputFloor);
}

float AudioProcessorQuorvel::ClampRightInput (float sample) noexcept
{
    return clampInput (sample, rightInputFloor);
}

void AudioProcessorQuorvel::ClampLeftInputs (float* samples, int numSamples) noexcept
{
    clampInputs (samples, numSamples, leftInputFloor);
}

void AudioProcessorQuorvel::ClampRightInputs (float* samples, int numSamples) noexcept
{
    clampInputs (samples, numSamples, rightInputFloor);
}

void AudioProcessorQuorvel::ProcessSpan (float* left, float* right, int numSamples)
{
    // One loop per layout, so that no frame asks which layout it is in.
    const auto processFrames = [this, left, right, numSamples] (auto stereo)
    {
        for (int i = 0; i < numSamples; ++i)
        {
            StereoSample in;
            in.left = ClampLeftInput (left[i]);
            in.right = stereo ? ClampRightInput (right[i]) : in.left;

            // The span's first frame was checked when the span began.
            if (i > 0 && takePendingRequest())
            {
                // The count restarts at this frame: after the span's last frame it stands at numSamples - i.
                preCalculateCounter = numSamples - i;
                PreCalculate();
            }

            const StereoSample out = ProcessPerSample (in);

            left[i] = out.left;

            if (stereo)
                right[i] = out.right;
        }
    };

    if (right != nullptr)
        processFrames (std::true_type {});
    else
        processFrames (std::false_type {});
}

void AudioProcessorQuorvel::getStateInformation (MemoryBlock& destData)
{
    SaveSettingsDocument (destData,
                          { std::time (nullptr),
                            File::getSpecialLocation (File::hostApplicationPath).getFullPathName(),
                            SystemStats::getFullUserName() });
}

void AudioProcessorQuorvel::SaveSettingsDocument (MemoryBlock& destData, const SaveCircumstances& circumstances) const
{
    XmlElement settings (settingsTag);

    // Built on a copy, so that saves only read the member and two of them may overlap.
    auto attributes = documentAttributes;
    attributes["plugin"] = getName();
    attributes["pluginversion"] = JucePlugin_VersionString;
    attributes["date_modified"] = formatUtcTime (circumstances.time);
    attributes["daw"] = GetDawName (circumstances.hostPath);
    attributes["samplerate"] = formatWholeNumber (getSampleRate());
    attributes["username"] = circumstances.userName;
    attributes.erase (editorSizeAttribute);

    // The standard size is not written, so that a document at it reads as it always did.
    if (const auto size = editorSize.load(); size != 0 && size != EditorSize::standard)
        attributes[editorSizeAttribute] = EditorSize::ToText (size);

    for (auto* parameter : getParameters())
    {
        if (auto* withId = dynamic_cast<AudioProcessorParameterWithID*> (parameter))
        {
            char value[64];
            ClassicLocale::Snprintf (value, sizeof (value), "%.4f", (double) withId->getValue());
            settings.setAttribute (withId->getParameterID(), String (value));
            attributes.erase (withId->getParameterID());
        }
    }

    for (const auto& [name, value] : attributes)
        settings.setAttribute (name, value);

    copyXmlToBinary (settings, destData);
}

void AudioProcessorQuorvel::setStateInformation (const void* data, int sizeInBytes)
{
    restoreSettingsDocument (data, sizeInBytes);

    // The audio thread may be processing meanwhile: each parameter value is atomic, and this request
    // is published after the last of them is set, so the PreCalculate it triggers sees them all.
    RequestPreCalculate();
}

void AudioProcessorQuorvel::restoreSettingsDocument (const void* data, int sizeInBytes)
{
    constexpr int headerSize = 8;

    if (data == nullptr || sizeInBytes <= headerSize)
        return;

    const auto* bytes = static_cast<const char*> (data);

    if (ByteOrder::littleEndianInt (bytes) != binaryXmlMagic)
        return;

    const auto length = (int32) ByteOrder::littleEndianInt (bytes + 4);

    if (length < 1)
        return;

    // Only the bytes given are read: the text ends at the length field, the end of the data
    // or the first zero byte, whichever comes first.
    const char* const text = bytes + headerSize;
    const char* const end = std::find (text, text + jmin (length, sizeInBytes - headerSize), '\0');

    if (end == text)
        return;

    // The parser steps over a multi-byte sequence without looking for the end of the text, so a cut
    // or malformed sequence would make it read past the buffer; such a text is not XML anyway.
    if (! CharPointer_UTF8::isValidString (text, (int) (end - text)))
        return;

    // Copied as bytes into a terminated string, which the parser then reads up to its end.
    const String xmlText { CharPointer_UTF8 (text), CharPointer_UTF8 (end) };

    // Encoded surrogates and overlong forms are malformed too, though not every JUCE version's check
    // above says so: the same bytes are then refused whatever the version.
    if (! isUnicodeText (xmlText))
        return;

    // The parser expands entities from a document type declaration without a depth limit, and a
    // self-referencing entity overflows the stack; a settings document never needs one.
    if (xmlText.contains ("<!DOCTYPE"))
        return;

    // Only the element itself is parsed: its content is ignored anyway, and deeply nested
    // children would overflow the stack of the recursive parser.
    const auto element = XmlDocument (xmlText).getDocumentElement (true);

    if (element == nullptr || ! element->getTagName().equalsIgnoreCase (settingsTag))
        return;

    Array<AudioProcessorParameterWithID*> restored;

    for (auto* parameter : getParameters())
    {
        auto* withId = dynamic_cast<AudioProcessorParameterWithID*> (parameter);

        if (withId == nullptr)
            continue;

        const auto& id = withId->getParameterID();
        float value = withId->getValue();

        if (element->hasAttribute (id))
        {
            value = (float) readAttributeNumber (element->getStringAttribute (id));
            restored.add (withId);
        }

        // fmax first, so that a NaN becomes 0.
        withId->setValue ((float) std::fmin (std::fmax ((double) value, 0.0), 1.0));
    }

    // Announced only once every value is set, and without a gesture, so that the host and the
    // listeners show the restored values and no host records them as an edit.
    for (auto* parameter : restored)
        parameter->sendValueChangedMessageToListeners (parameter->getValue());

    // A document without a size, or with one that is not a number, opens at the standard size; one
    // outside the valid sizes at the nearest of them. The next save writes the size the editor then has.
    editorSize = EditorSize::FromText (element->getStringAttribute (editorSizeAttribute));

    documentAttributes.clear();

    // Taken from the front one at a time: indexed access walks the attribute list on every call.
    for (;;)
    {
        const String name = element->getAttributeName (0);

        if (name.isEmpty())
            break;

        const String value = element->getAttributeValue (0);
        element->removeAttribute (name);

        // A value is carried only when the next save writes it so that it reads back unchanged: an
        // empty one would be written but not carried again, and one that is not Unicode text is
        // nothing a document can hold and may be written as other characters or not at all. The editor
        // size is held apart, as read above.
        if (value.isEmpty() || ! isUnicodeText (value) || name == editorSizeAttribute)
            continue;

        // Saving writes through XmlElement, whose every attribute append walks the list; carrying a
        // hostile document's hundred thousand attributes would make each later save take minutes.
        if (documentAttributes.size() < maxCarriedAttributes || documentAttributes.count (name) > 0)
            documentAttributes[name] = value;
    }
}

int AudioProcessorQuorvel::GetEditorSize() const noexcept
{
    return editorSize.load();
}

void AudioProcessorQuorvel::SetEditorSize (int percent) noexcept
{
    editorSize = EditorSize::Nearest (percent);
}

String AudioProcessorQuorvel::GetDawName (const String& hostPath)
{
    const String path = hostPath.replace ("\\", "/");
    StringArray segments;
    int start = 0;

    // Every "/" ends a segment; the text after the last one is a segment only when it is not empty.
    for (int slash = path.indexOfChar ('/'); slash >= 0; slash = path.indexOfChar (start, '/'))
    {
        segments.add (path.substring (start, slash));
        start = slash + 1;
    }

    if (start < path.length())
        segments.add (path.substring (start));

    const int count = segments.size();
    const int first = jmax (1, jmin (count / 2, count - 1));

    return first < count ? segments.joinIntoString ("/", first) : String();
}

} // namespace juce
