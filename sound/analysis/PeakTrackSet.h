// Spectral peaks of the analysis frames, linked across frames into peak tracks, and the vowel
// segments found from them: the spectral features of the vowels.
#pragma once

#include "sound/analysis/FrameRecord.h"
#include "sound/analysis/FrameSpan.h"

#include <cstdint>
#include <memory>
#include <vector>

struct SpectralPeak {
    int32_t frameIndex = 0;
    int32_t bin = 0;         // about 86 Hz per bin
    float amplitude = 0.0f;  // 1-2-1 sum of log powers around the peak
};

struct FramePeaks {
    std::vector<SpectralPeak> peaks;
    uint8_t fricative = 0;
};

// A stable stretch of spectrum: the peaks of its centre frame and how alike every frame is to them.
class VowelSegment : public FrameSpan {
public:
    std::vector<SpectralPeak> peakTemplate;
    float meanSimilarity = 0.0f;
    std::vector<float> similarityProfile;
};

using PeakTrack = std::vector<SpectralPeak>;  // one peak per frame, on consecutive frames

// The peak tracks of an analysis; the span runs from the earliest track's first frame to the end
// of the latest track's last frame (-1 / -1 without tracks).
class PeakTrackSet : public VowelSegment {
public:
    std::vector<PeakTrack> tracks;

    // Peaks of every track that covers the frame and has a bin above 0 there, sorted by bin.
    std::vector<SpectralPeak> GetPeaksAtFrame(int32_t frame) const;
    // GetPeaksAtFrame of every frame from first to last, gathered in one pass over the tracks.
    std::vector<std::vector<SpectralPeak>> GetPeaksByFrame(int32_t first, int32_t last) const;
    float GetMeanAmplitude() const;
    void NormaliseAmplitudes(float target);
    void UpdateSpan();
};

// The steps of the builder, in the order it runs them.
void FindFramePeaks(int32_t frameIndex, const std::vector<float>& spectrum, FramePeaks& out);
void MarkFricativeFrames(std::vector<FramePeaks>& frames);
void PruneUnsupportedPeaks(std::vector<FramePeaks>& frames);
void LinkPeakTracks(std::vector<FramePeaks>& frames, PeakTrackSet& set);

// The peak tracks of a wave's frame records; null when there are no frames.
std::unique_ptr<PeakTrackSet> BuildPeakTrackSet(const std::vector<FrameRecord>& frames);

// Cost 0 .. 1 of leaving a peak unmatched.
double PeakPenalty(const SpectralPeak& peak);
// How alike two sets of peaks are, 0 .. 1.
double PeakListSimilarity(const std::vector<SpectralPeak>& a, const std::vector<SpectralPeak>& b);
// Removes peaks of bin 46 and above and fades bins 30 .. 45.
std::vector<SpectralPeak> FilterPeaks(std::vector<SpectralPeak> peaks);
// Overlap of two segments' frame ranges: 0 when disjoint, 0.5 when equal.
double SpanOverlap(const FrameSpan& x, const FrameSpan& y);

// Vowel segments of a wave's frame records, sorted by start. The peak tracks are built from the
// records, or copied from `tracks` when the caller has them already.
std::unique_ptr<std::vector<VowelSegment>> BuildVowelSegments(const std::vector<FrameRecord>& frames,
                                                              const PeakTrackSet* tracks = nullptr);
// Smooths the owner of each frame (index of a segment, -1 for none) in place.
void SmoothFrameOwners(std::vector<int>& owner);
