// Graph panes: small bordered child windows that each show one graph of one recording, drawn into
// an off-screen picture whenever the data or the size changes and painted by copying it, with a
// grey selection band and a red play cursor on top. Dragging across a pane selects a range; the
// pane reports it to its parent (WM_GRAPH_RANGE_SELECTED) as fractions of the whole recording, or
// (-1, -1) for a drag shorter than 7 pixels.
//
// Every source a pane is given is shown anew (two takes of equal length are different takes), and
// a resized pane computes its columns for its new width.
//
// Pane ids: 0 native waveform, 1 learner waveform, 2 / 3 pitch, 6 / 7 fricatives, 8 / 9 vowels;
// even ids are the native speaker's.
#pragma once

#include "platform/gdi/DC.h"
#include "platform/window/Wnd.h"
#include "sound/graphs/ColorSeries.h"
#include "sound/graphs/GraphSeries.h"

#include <functional>
#include <memory>
#include <vector>

class CWave;
class SpeechAnalysis;

class GraphPane : public CWnd {
public:
    static constexpr int kMinimumDrag = 7;

    GraphPane(CWnd* owner, int paneId);
    ~GraphPane() override;

    virtual void Clear() = 0;
    virtual void SetPlayPosition(float fraction);
    virtual void ClearMarks();
    virtual COLORREF GetOddIdColor() const { return RGB(136, 119, 255); }
    virtual COLORREF GetEvenIdColor() const { return RGB(255, 136, 119); }
    virtual int GetScaleHeight() const = 0;
    virtual void DrawContent(CDC* dc) = 0;
    virtual void ComputeColumns() = 0;
    virtual bool HasData() const = 0;

    // Creates the window with its own class of the given class styles.
    BOOL CreatePane(const char* name, CWnd* parent, const RECT& rect, UINT classStyle);

    int GetSelectionLeft() const { return mSelectionLeft; }
    float GetSampleCount() const { return mSampleCount; }
    // The picture, for tests and benchmarks; null before the first rebuild.
    CDC* GetPicture() const { return mMemoryDc.get(); }
    void RebuildBitmap();

protected:
    // The source's range and length; the caller loads the series first.
    void TakeSource(int sampleCount, int firstMark, int lastMark);
    void ShowNewSource();
    // A null source clears a pane that shows one; true when the source was null.
    bool DropNullSource(const void* source);
    // Forgets the source and empties the data (the picture rebuilt when asked), when there is any.
    void ClearWith(const std::function<void()>& emptyData, bool rebuild);
    // The line colour of the pane id: even native, odd learner, black beyond `lastColouredId`.
    COLORREF LineColor(int lastColouredId) const;

    afx_msg void OnPaint();
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);

    DECLARE_MESSAGE_MAP()

    std::unique_ptr<CDC> mMemoryDc;
    int mSavedState = 0;
    CBitmap mBitmap;
    CWnd* mOwner;
    bool mDirty = false;
    int mSourceKey = 0;
    int mFirstMark = -1;
    int mLastMark = -1;
    float mSampleCount = -1.0f;
    RECT mClient{0, 0, 0, 0};
    int mWidth = 0;
    int mCursorX = 0;
    int mPaneId;
    int mAnchor = -1;
    int mSelectionLeft = -1;
    int mSelectionRight = -1;

private:
    void PaintSelection(CDC* dc);
    void DrawCursor(CDC* dc);
};

// A pitch (kind 0), intensity (1) or fricative (2) profile of an analysis.
class DataGraphPane : public GraphPane {
public:
    DataGraphPane(CWnd* owner, int paneId, int kind);

    void Clear() override;
    int GetScaleHeight() const override;
    void DrawContent(CDC* dc) override;
    void ComputeColumns() override;
    bool HasData() const override { return !mColumns.empty(); }

    void ShowAnalysis(SpeechAnalysis* analysis, int kind);
    void ShowPitch(SpeechAnalysis* analysis) { ShowAnalysis(analysis, 0); }
    void ShowFricatives(SpeechAnalysis* analysis) { ShowAnalysis(analysis, 2); }
    int GetKind() const { return mKind; }
    const std::vector<int>& GetColumns() const { return mColumns; }

private:
    void SetKind(int kind);
    void CreateSeries();
    GraphSeries* Series() const;

    int mKind;
    std::unique_ptr<PitchSeries> mPitch;
    std::unique_ptr<IntensitySeries> mIntensity;
    std::unique_ptr<FricativeSeries> mFricatives;
    std::vector<int> mColumns;
};

// The waveform envelope of a wave, mirrored about the centre line.
class EnergyDisplayWindow : public GraphPane {
public:
    EnergyDisplayWindow(CWnd* owner, int paneId);

    void Clear() override;
    COLORREF GetOddIdColor() const override { return RGB(68, 68, 68); }
    COLORREF GetEvenIdColor() const override { return RGB(68, 68, 68); }
    int GetScaleHeight() const override;
    void DrawContent(CDC* dc) override;
    void ComputeColumns() override;
    bool HasData() const override { return !mColumns.empty(); }

    void SetWave(CWave* wave);
    const std::vector<int>& GetColumns() const { return mColumns; }
    // 1: the pane asks for its waves trimmed to their spoken part before they are shown.
    void SetPaneOption(int option) { mPaneOption = option; }
    int GetPaneOption() const { return mPaneOption; }

private:
    int mPaneOption = 0;
    EnvelopeSeries mSeries;
    std::vector<int> mColumns;
};

// The vowel colours of an analysis, one coloured column per pixel.
class VowelGraphPane : public GraphPane {
public:
    VowelGraphPane(CWnd* owner, int paneId);

    void Clear() override;
    int GetScaleHeight() const override;
    void DrawContent(CDC* dc) override;
    void ComputeColumns() override;
    bool HasData() const override { return !mRecords.empty(); }

    void ShowAnalysis(SpeechAnalysis* analysis);
    const std::vector<ColorRecord>& GetRecords() const { return mRecords; }

private:
    VowelSeries mSeries;
    std::vector<ColorRecord> mRecords;
};

COLORREF ColorFromRecord(const ColorRecord& record);
