// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstdint>
#include <optional>

#include <QGroupBox>

class QCheckBox;
class QComboBox;
class QLabel;
class QSpinBox;
class QToolButton;

namespace vistaloom {

class SlideshowDocument;

// "3. 動画設定": the seconds per image and where the video goes, with its
// expected size, always in view; the settings made once a video (the
// transitions, fitting, framing, shape, dates and moving photos) in a
// section that opens ("詳細設定"). Each control is bound to its setting.
class SettingsPane : public QGroupBox {
    Q_OBJECT
public:
    explicit SettingsPane(SlideshowDocument& document, QWidget* parent = nullptr);

    // "約 14 MB" beside the destination; none: blank.
    void show_expected_size(std::optional<std::int64_t> bytes);

    QSpinBox* seconds() const { return seconds_; }
    QComboBox* interval() const { return interval_; }
    QComboBox* resize() const { return resize_; }
    QComboBox* framing() const { return framing_; }
    QComboBox* canvas() const { return canvas_; }
    QCheckBox* date_stamp() const { return date_stamp_; }
    QCheckBox* moving_photos() const { return moving_photos_; }
    QComboBox* destination() const { return destination_; }
    // "音量をそろえる", ticked with a destination.
    QCheckBox* loudness() const { return loudness_; }
    QLabel* expected_size() const { return expected_size_; }
    // Opens or folds the section of the settings made once a video.
    QToolButton* more() const { return more_; }

private:
    QSpinBox* seconds_ = nullptr;
    QComboBox* interval_ = nullptr;
    QComboBox* resize_ = nullptr;
    QComboBox* framing_ = nullptr;
    QComboBox* canvas_ = nullptr;
    QCheckBox* date_stamp_ = nullptr;
    QCheckBox* moving_photos_ = nullptr;
    QComboBox* destination_ = nullptr;
    QCheckBox* loudness_ = nullptr;
    QLabel* expected_size_ = nullptr;
    QToolButton* more_ = nullptr;
};

}  // namespace vistaloom
