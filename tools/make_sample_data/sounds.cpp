// The seven wave files: a calm loop for the music and six short effects,
// synthesised from fixed seeds at 22050 Hz, 16 bit.
#include "tools/make_sample_data/gen.h"

#include "media/wave_writer.h"

#include <algorithm>

namespace gen {

namespace {

// AddWave passes this rate to BuildWaveBytes, and most durations are converted with it. The beat
// length and reverb delays in MakeSounds are literal sample counts, so a new rate would shift the
// tempo: 22050 * 60 / 84 = 15750 samples per beat.
const int kRate = 22050;
const float kTwoPi = 6.2831853f;

// Equal temperament around note 69 at 440 Hz, doubling every 12 steps, so 57 gives 220 Hz. The
// float divisor matters: integer division would flatten the notes between octaves.
float NoteHz(int midi) { return 440.0f * std::pow(2.0f, (midi - 69) / 12.0f); }

// Scales to a peak of -3.5 dBFS and converts.
std::vector<int16_t> ToPcm(const std::vector<float>& s, float target) {
    // The tiny starting value keeps the division below finite for an all-zero buffer, which then
    // converts to zeros.
    float peak = 1e-9f;
    for (float v : s) peak = std::max(peak, std::fabs(v));
    float g = target / peak;
    std::vector<int16_t> o(s.size());
    // The clamp keeps rounding in the gain from pushing a value outside the int16_t range. With a
    // target of 0.668 the loudest sample becomes 21888.
    for (size_t i = 0; i < s.size(); ++i) o[i] = int16_t(std::lround(Clampf(s[i] * g, -1, 1) * 32767));
    return o;
}

// Ramps the first and last 110 samples (5 ms) linearly from and to zero so that one-shot effects
// do not click. The two loops must not go through here, since a dip to silence would be heard at
// each repeat.
void Fades(std::vector<float>& s) {
    size_t n = size_t(kRate * 0.005f);
    for (size_t i = 0; i < n && i < s.size(); ++i) {
        float g = float(i) / n;
        s[i] *= g;
        s[s.size() - 1 - i] *= g;
    }
}

void AddWave(Output& out, const std::string& name, const std::vector<float>& samples, int channels,
             float peak = 0.668f) {
    std::vector<int16_t> pcm = ToPcm(samples, peak);
    std::vector<unsigned char> b;
    // The sample vector is interleaved, so its size is divided by the channel count to get frames.
    GEN_CHECK(BuildWaveBytes(pcm.data(), pcm.size() / channels, channels, kRate, &b), name + ": wave not built");
    out.Add("snd/" + name, Bytes(b.begin(), b.end()));
}

// Two-pole resonant band-pass (state-variable filter), one sample.
struct Svf {
    // The filter memory carries over from one Step to the next, so each sound needs its own Svf
    // and must feed it samples in time order.
    float low = 0, band = 0;
    float Step(float in, float f, float q) {
        // f is in Hz and is capped at 5292, which holds k to about 1.37; this recursion diverges
        // when k grows too large. A smaller q means less damping and a sharper resonance.
        float k = 2 * std::sin(kPi * std::min(f, kRate * 0.24f) / kRate);
        low += k * band;
        float high = in - low - q * band;
        band += k * high;
        return band;
    }
};

// Two decaying bell tones, f1 at once and f2 after split seconds. The overtones die faster than
// the fundamental, and bright scales only them.
std::vector<float> Chime(float f1, float f2, float len, float split, float bright) {
    size_t n = size_t(len * kRate);
    std::vector<float> s(n, 0);
    for (size_t i = 0; i < n; ++i) {
        float t = i / float(kRate);
        auto bell = [&](float f, float t0) {
            // Without this return, u would be negative and the exponential would grow above 1
            // before the strike.
            if (t < t0) return 0.0f;
            float u = t - t0, e = std::exp(-u * 7.0f);
            return e * (std::sin(kTwoPi * f * u) + bright * 0.4f * std::sin(kTwoPi * 2.01f * f * u) * std::exp(-u * 14) +
                        bright * 0.2f * std::sin(kTwoPi * 3.0f * f * u) * std::exp(-u * 20));
        };
        s[i] = bell(f1, 0) * 0.8f + bell(f2, split);
    }
    // The tail is cut while still audible: with len 0.3 and split 0.08 the second bell is still at
    // exp(-1.54), about 0.21. The fade hides that step.
    Fades(s);
    return s;
}

} // namespace

void MakeSounds(Output& out) {
    // One generator serves all the sounds in turn, so adding or removing a draw in one block
    // changes every later block that uses random numbers.
    Rng rng(4242);
    // ---- bgm: 16 bars at 84 BPM, a beat is 15750 samples; stereo loop.
    {
        const size_t beat = 15750, frames = beat * 64;
        std::vector<float> L(frames, 0), R(frames, 0);
        // D major: I - vi - IV - V, one chord per bar.
        const int chords[4][3] = {{62, 66, 69}, {59, 62, 66}, {55, 59, 62}, {57, 61, 64}};
        const int roots[4] = {38, 35, 43, 45};
        for (int bar = 0; bar < 16; ++bar) {
            const int* ch = chords[bar % 4];
            size_t b0 = bar * 4 * beat, b1 = b0 + 4 * beat;
            for (size_t i = b0; i < b1 + beat && i < frames + beat; ++i) {
                float t = (i - b0) / float(kRate);
                float env = std::min(1.0f, t / 0.6f) * (i < b1 ? 1.0f : std::exp(-(i - b1) / float(kRate) * 6));
                float pl = 0, pr = 0;
                for (int k = 0; k < 3; ++k) {
                    float f = NoteHz(ch[k]);
                    // The left copy is tuned slightly sharp and the right slightly flat, about 2.6
                    // cents each way, which widens the stereo image.
                    pl += std::sin(kTwoPi * f * 1.0015f * t) + 0.3f * std::sin(kTwoPi * 2 * f * t);
                    pr += std::sin(kTwoPi * f * 0.9985f * t) + 0.3f * std::sin(kTwoPi * 2 * f * 1.001f * t);
                }
                size_t j = i % frames;
                L[j] += 0.05f * env * pl;
                R[j] += 0.05f * env * pr;
            }
            // Bass on beats 1 and 3.
            for (int bt = 0; bt < 4; bt += 2) {
                float f = NoteHz(roots[bar % 4]);
                size_t s0 = b0 + bt * beat;
                for (size_t i = 0; i < 2 * beat; ++i) {
                    float t = i / float(kRate);
                    float v = 0.22f * std::sin(kTwoPi * f * t) * std::min(1.0f, t * 50) * std::exp(-t * 1.6f);
                    // Positions wrap at the loop length, so a note that starts near the end rings
                    // on over the opening bar.
                    size_t j = (s0 + i) % frames;
                    L[j] += v; R[j] += v;
                }
            }
            // Marimba-like pentatonic arpeggio, one note per beat (plus an off-beat now and then).
            const int penta[5] = {74, 76, 78, 81, 83};
            for (int bt = 0; bt < 8; ++bt) {
                // bt counts half beats, so odd values are the off-beats, and about 60% of them are
                // dropped.
                if (bt % 2 == 1 && rng.Uniform() < 0.6f) continue;
                int note = penta[(bar * 3 + bt * 2 + rng.Int(2)) % 5] - (rng.Uniform() < 0.3f ? 12 : 0);
                // The pan gains sum to 1: a pan of 0.3 gives 0.7 left and 0.3 right.
                float f = NoteHz(note), pan = rng.Range(0.3f, 0.7f);
                size_t s0 = b0 + bt * beat / 2;
                for (size_t i = 0; i < size_t(kRate * 1.2f); ++i) {
                    float t = i / float(kRate);
                    float v = 0.12f * std::exp(-t * 4.5f) * (std::sin(kTwoPi * f * t) + 0.25f * std::sin(kTwoPi * 4 * f * t) * std::exp(-t * 20));
                    v *= std::min(1.0f, t * 400);
                    size_t j = (s0 + i) % frames;
                    L[j] += v * (1 - pan); R[j] += v * pan;
                }
            }
        }
        // Faint bubbling.
        for (int k = 0; k < 90; ++k) {
            size_t s0 = size_t(rng.Uniform() * frames);
            float f0 = rng.Range(500, 900), pan = rng.Uniform();
            for (size_t i = 0; i < size_t(kRate * 0.05f); ++i) {
                float t = i / float(kRate);
                // The phase has a squared time term, so the pitch rises as f0 * (1 + 16t),
                // reaching 1.8 times f0 after 0.05 s.
                float v = 0.02f * std::exp(-t * 60) * std::sin(kTwoPi * f0 * t * (1 + 8 * t));
                size_t j = (s0 + i) % frames;
                L[j] += v * pan; R[j] += v * (1 - pan);
            }
        }
        // Reverb over the loop twice, keeping the second pass: the tail of the
        // end rings on into the start, so the loop is seamless.
        const size_t delays[4] = {1557, 1617, 1491, 1422};
        std::vector<std::vector<float>> comb(8);
        // Combs 0 to 3 feed the left output and 4 to 7 the right. The right ones are 23 samples
        // longer, so the two tails differ.
        for (int c = 0; c < 8; ++c) comb[c].assign(delays[c % 4] + (c / 4) * 23, 0);
        std::vector<size_t> pos(8, 0);
        // The wet signal stays in its own buffers because both passes must read the dry L and R.
        std::vector<float> wetL(frames), wetR(frames);
        for (int pass = 0; pass < 2; ++pass)
            for (size_t i = 0; i < frames; ++i) {
                float in = (L[i] + R[i]) * 0.5f, ol = 0, orr = 0;
                for (int c = 0; c < 8; ++c) {
                    std::vector<float>& d = comb[c];
                    float y = d[pos[c]];
                    d[pos[c]] = in + y * 0.82f;
                    pos[c] = (pos[c] + 1) % d.size();
                    (c < 4 ? ol : orr) += y;
                }
                wetL[i] = ol * 0.06f;
                wetR[i] = orr * 0.06f;
            }
        std::vector<float> st(frames * 2);
        for (size_t i = 0; i < frames; ++i) {
            st[2 * i] = L[i] + wetL[i];
            st[2 * i + 1] = R[i] + wetR[i];
        }
        AddWave(out, "bgm.wav", st, 2);
    }
    // ---- swin: airy swoosh with a quiet blip
    {
        size_t n = size_t(0.25f * kRate);
        std::vector<float> s(n);
        Svf f;
        for (size_t i = 0; i < n; ++i) {
            // Here t is the fraction of the sound from 0 to 1, not seconds as in the other blocks.
            float t = i / float(n);
            float noise = rng.Uniform() * 2 - 1;
            float env = std::sin(kPi * t) * std::sin(kPi * t);
            s[i] = f.Step(noise, 400 + 2600 * t * t, 0.5f) * env * 0.8f;
            // The factor 0.25 turns the fraction back into seconds, so the blip really is 1320 Hz.
            if (t > 0.6f) s[i] += 0.12f * std::sin(kTwoPi * 1320 * (t - 0.6f) * 0.25f) * std::exp(-(t - 0.6f) * 25);
        }
        Fades(s);
        AddWave(out, "swin.wav", s, 1);
    }
    // ---- smove: short high tick (1.2 kHz), quiet
    {
        size_t n = size_t(0.06f * kRate);
        std::vector<float> s(n);
        for (size_t i = 0; i < n; ++i) {
            float t = i / float(kRate);
            // The 0.5 has no effect on loudness, because ToPcm rescales to the peak passed to
            // AddWave.
            s[i] = 0.5f * std::sin(kTwoPi * 1200 * t) * std::exp(-t * 90);
        }
        Fades(s);
        AddWave(out, "smove.wav", s, 1, 0.3f); // quiet: it plays on every hover
    }
    AddWave(out, "scoin.wav", Chime(987.77f, 1318.51f, 0.45f, 0.09f, 1.0f), 1);
    AddWave(out, "sdecision.wav", Chime(783.99f, 1174.66f, 0.3f, 0.08f, 0.5f), 1);
    // ---- scansel: dull falling two-note buzz (filtered square)
    {
        size_t n = size_t(0.3f * kRate);
        std::vector<float> s(n);
        float lp = 0, ph = 0;
        for (size_t i = 0; i < n; ++i) {
            float t = i / float(kRate);
            float f = t < 0.13f ? 330.0f : 247.0f;
            // The phase is summed in cycles instead of computed from t, so it does not jump when
            // the pitch drops from 330 to 247 Hz.
            ph += f / kRate;
            float sq = (ph - std::floor(ph)) < 0.5f ? 1.0f : -1.0f;
            lp += 0.12f * (sq - lp);
            // The envelope restarts at 0.13 s with its own attack of about 3 ms, which separates
            // the two notes.
            float env = (t < 0.13f ? std::exp(-t * 8) : std::exp(-(t - 0.13f) * 9)) * std::min(1.0f, (t < 0.13f ? t : t - 0.13f) * 300);
            s[i] = lp * env;
        }
        Fades(s);
        AddWave(out, "scansel.wav", s, 1);
    }
    // ---- sbuble: bubble plops over soft water noise, a seamless 3 s loop
    {
        size_t n = size_t(3.0f * kRate);
        std::vector<float> s(n, 0);
        // Noise filtered over the loop twice, keeping the second pass.
        float lp1 = 0, lp2 = 0;
        std::vector<float> noise(n);
        // The noise is stored so that both passes filter the same input. The first pass only
        // brings lp1 and lp2 to the state they have at the loop's end.
        for (size_t i = 0; i < n; ++i) noise[i] = rng.Uniform() * 2 - 1;
        for (int pass = 0; pass < 2; ++pass)
            for (size_t i = 0; i < n; ++i) {
                lp1 += 0.05f * (noise[i] - lp1);
                lp2 += 0.05f * (lp1 - lp2);
                if (pass) s[i] = lp2 * 0.6f;
            }
        for (int k = 0; k < 26; ++k) {
            size_t s0 = size_t(rng.Uniform() * n);
            float f0 = rng.Range(350, 1100), amp = rng.Range(0.15f, 0.4f), d = rng.Range(25, 55);
            for (size_t i = 0; i < size_t(kRate * 0.08f); ++i) {
                float t = i / float(kRate);
                float v = amp * std::exp(-t * d) * std::sin(kTwoPi * f0 * t * (1 + 6 * t)) * std::min(1.0f, t * 2000);
                // Plops wrap round the end like the notes of the music, which keeps the loop
                // seamless.
                s[(s0 + i) % n] += v;
            }
        }
        AddWave(out, "sbuble.wav", s, 1);
    }
}

} // namespace gen
