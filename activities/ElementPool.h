// Exercise element pools: the words or sentences of the open title that a pronunciation or
// dictation exercise may present, handed out at random without repeats. A pool collects the
// numbers of fit elements from the document's active segment range (Fill) or from candidates the
// caller gives (FillFrom, the check-word list), hands one out (PickRandom) and forgets the ones
// used (Remove).
//
// `WordPool` holds item numbers of words that pass the word checks, lie in no "no_word_sound" run
// and have a recording; `SentencePool` holds segment numbers of segments without a parenthesis,
// without "no_segment_sound" (directly or through a segment aggregate) and with a recording. The
// sound window answers the recording questions (WM_SOUND_HAS_WORD_SOUND, _SEGMENT_SOUND).
//
// Every read of the document checks that a title is open, so a fill without one throws
// qvdoc_current_word_error; the pool keeps what it got so far and what the fill copied for its
// duration is released all the same.
#pragma once

#include "QVData/SegmentStyleMap.h"
#include "QVData/StyleRun.h"
#include "platform/windef.h"

#include <cstdint>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

class QVDoc;

class qvdoc_random_element_error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class qvdoc_invalidate_element_error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The style marks of titles without a native recording of a segment or of a word.
inline const StyleName kNoSegmentSoundStyle = u"no_segment_sound";
inline const StyleName kNoWordSoundStyle = u"no_word_sound";

class ElementPool {
public:
    virtual ~ElementPool() = default;
    // Rebuilds the pool from the candidates, in their order (one given twice is taken twice).
    virtual void FillFrom(const std::vector<int32_t>& candidates) = 0;
    // Rebuilds the pool from its own range.
    virtual void Fill() = 0;
    // One element at random, left in the pool; qvdoc_random_element_error when empty.
    virtual int32_t PickRandom() = 0;
    // Takes the first equal element out; qvdoc_invalidate_element_error when none.
    virtual void Remove(int32_t element) = 0;
    virtual int32_t Size() const = 0;
};

class RandomElementPool : public ElementPool {
public:
    // The draws are seeded from the clock; SeedRandom fixes them.
    explicit RandomElementPool(QVDoc& doc);

    void FillFrom(const std::vector<int32_t>& candidates) override;
    void Fill() override;
    int32_t PickRandom() override;
    void Remove(int32_t element) override;
    int32_t Size() const override { return static_cast<int32_t>(mElements.size()); }

    int32_t GetCount() const { return Size(); }
    // [first, end) of the numbers Fill tests.
    virtual void GetRange(int32_t& first, int32_t& end) = 0;
    virtual bool Accept(int32_t element) = 0;
    virtual void BeginFill() {}
    virtual void EndFill() {}

    void SeedRandom(uint32_t seed) { mRandom.seed(seed); }
    const std::vector<int32_t>& Elements() const { return mElements; }

protected:
    QVDoc& mDoc;

private:
    template <typename Candidates>
    void FillOver(const Candidates& candidates);

    std::vector<int32_t> mElements;
    std::mt19937 mRandom;
};

// Segments filtered by the styles the title's style file gives them.
class StyleFilteredPool : public RandomElementPool {
public:
    explicit StyleFilteredPool(QVDoc& doc) : RandomElementPool(doc) {}

    void GetRange(int32_t& first, int32_t& end) override;
    bool Accept(int32_t segment) override;
    // Copies the segment style map of the title's style file ("sty" beside the title file).
    void BeginFill() override;
    void EndFill() override;
    virtual bool HasExcludedStyle(const StyleNameList& segmentStyles) const = 0;
    virtual bool AcceptSegment(int32_t segment) = 0;

    const SegmentStyleMap& CopiedStyles() const { return mSegmentStyles; }

private:
    SegmentStyleMap mSegmentStyles;
};

class SentencePool : public StyleFilteredPool {
public:
    SentencePool(QVDoc& doc, HWND soundWindow) : StyleFilteredPool(doc), mSoundWindow(soundWindow) {}

    // "no_segment_sound" and every segment aggregate that holds it are excluded.
    void BeginFill() override;
    void EndFill() override;
    bool HasExcludedStyle(const StyleNameList& segmentStyles) const override;
    bool AcceptSegment(int32_t segment) override;

    const StyleNameList& ExcludedStyles() const { return mExcluded; }

private:
    StyleNameList mExcluded;
    HWND mSoundWindow;
};

// Word items inside the active segment range, filtered by the word checks and word style runs.
class SegmentRangePool : public RandomElementPool {
public:
    explicit SegmentRangePool(QVDoc& doc) : RandomElementPool(doc) {}

    void GetRange(int32_t& first, int32_t& end) override;
    // Tests ascending items: the style-run cursor only moves forward.
    bool Accept(int32_t item) override;
    void BeginFill() override { mRunCursor = 0; }
    virtual bool IsExcludedItem(int32_t item) = 0;
    virtual bool RunHasExcludedStyle(const StyleRun& run) = 0;
    // The units that no fit word holds, zero-terminated.
    virtual const char16_t* GetSeparators() const;
    virtual int32_t GetMinLength() const { return 1; }
    virtual int32_t GetMaxLength() const { return 100; }
    virtual bool AcceptWord(int32_t) { return true; }

private:
    bool PassesWordChecks(int32_t item);

    size_t mRunCursor = 0;
};

class WordPool : public SegmentRangePool {
public:
    WordPool(QVDoc& doc, HWND soundWindow) : SegmentRangePool(doc), mSoundWindow(soundWindow) {}

    bool IsExcludedItem(int32_t) override { return false; }
    bool RunHasExcludedStyle(const StyleRun& run) override { return run.HasStyle(kNoWordSoundStyle); }
    bool AcceptWord(int32_t item) override;

private:
    HWND mSoundWindow;
};
