// SPDX-License-Identifier: GPL-2.0-or-later
#include "moments.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "shot_picture.h"

namespace vistaloom {
namespace {

double median_photo_sharpness(const std::vector<ShotReading>& readings) {
    std::vector<double> values;
    for (const ShotReading& reading : readings)
        if (!reading.shot.clip && !reading.screenshot) values.push_back(reading.shot.sharpness);
    if (values.empty()) return 0;
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::ranges::nth_element(values, middle);
    return *middle;
}

// Sharper, well exposed, faces showing; in the roll's own terms, as only
// shots of one roll are compared.
double shot_score(const RollShot& shot, double median_sharpness) {
    if (shot.clip) return 0;
    const double sharpness = std::log((shot.sharpness + 1) / (median_sharpness + 1));
    return sharpness - 3 * shot.clipped_share + 0.5 * std::min(shot.faces, 3);
}

}  // namespace

std::vector<RollShot> group_into_moments(std::vector<ShotReading> readings) {
    std::ranges::stable_sort(readings, [](const ShotReading& a, const ShotReading& b) {
        return std::pair(a.shot.time, a.shot.path) < std::pair(b.shot.time, b.shot.path);
    });
    const double median = median_photo_sharpness(readings);
    for (ShotReading& reading : readings) {
        RollShot& shot = reading.shot;
        shot.score = shot_score(shot, median);
        if (reading.screenshot) shot.reject = RejectReason::screenshot;
        else if (!shot.clip && shot.sharpness < kBlurredShare * median) shot.reject = RejectReason::blurred;
    }

    // A shot joins the moment of the shot before it when it follows within
    // a burst's gap and looks like one of that moment's shots; a photo's byte
    // copy joins its original's, whenever it is dated.
    std::map<std::pair<std::uintmax_t, std::uint64_t>, int> moment_of_bytes;
    int moments = 0;
    for (std::size_t i = 0; i < readings.size(); ++i) {
        ShotReading& reading = readings[i];
        const auto bytes = std::pair(reading.file_size, reading.file_hash);
        // Clips are not read whole, so not compared by their bytes.
        const auto copy = reading.shot.clip ? moment_of_bytes.end() : moment_of_bytes.find(bytes);
        if (copy != moment_of_bytes.end()) {
            reading.shot.moment = copy->second;
            continue;
        }
        int moment = -1;
        if (i > 0 && !reading.shot.clip && !readings[i - 1].shot.clip &&
            reading.shot.time - readings[i - 1].shot.time <= kBurstGapSeconds) {
            const int previous = readings[i - 1].shot.moment;
            for (std::size_t j = i; j-- > 0 && moment < 0;) {
                if (readings[j].shot.moment != previous) continue;
                if (reading.shot.time - readings[j].shot.time > 3 * kBurstGapSeconds) break;
                if (hash_distance(readings[j].picture_hash, reading.picture_hash) <= kAlikeBits) moment = previous;
            }
        }
        reading.shot.moment = moment >= 0 ? moment : moments++;
        if (!reading.shot.clip) moment_of_bytes.emplace(bytes, reading.shot.moment);
    }

    // The best shot of each moment stays; the others are its look-alikes.
    std::map<int, std::size_t> best;
    for (std::size_t i = 0; i < readings.size(); ++i) {
        const RollShot& shot = readings[i].shot;
        if (shot.reject != RejectReason::none) continue;
        const auto [at, added] = best.emplace(shot.moment, i);
        if (!added && shot.score > readings[at->second].shot.score) at->second = i;
    }
    std::vector<RollShot> shots;
    shots.reserve(readings.size());
    for (std::size_t i = 0; i < readings.size(); ++i) {
        RollShot& shot = readings[i].shot;
        if (shot.reject == RejectReason::none && best.at(shot.moment) != i) shot.reject = RejectReason::similar;
        shots.push_back(std::move(shot));
    }
    return shots;
}

}  // namespace vistaloom
