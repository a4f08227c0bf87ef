// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include <QGroupBox>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTabBar;
class QToolButton;

namespace vistaloom {

class SlideshowDocument;

// "3. 動画設定": the seconds per image and where the video goes, with its
// expected size, always in view; the settings made once a video (the
// transitions, fitting, framing, shape, dates and moving photos, the title
// and end cards, the captions' look) in a section that opens ("詳細設定").
// Each control is bound to its setting.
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
    // "タイトル:", "サブタイトル:" with "撮影日から", "エンディング:".
    QLineEdit* card_title() const { return title_; }
    QLineEdit* card_subtitle() const { return subtitle_; }
    QCheckBox* subtitle_from_dates() const { return subtitle_from_dates_; }
    QLineEdit* card_ending() const { return ending_; }
    QSpinBox* card_seconds() const { return card_seconds_; }
    // The captions' look for the whole video, in CaptionChoice order.
    const std::array<QComboBox*, 5>& caption_choices() const { return caption_choices_; }
    QLabel* expected_size() const { return expected_size_; }
    // Opens or folds the section of the settings made once a video, and
    // chooses its tab: "映像", "カード" (the title and end cards), "文字"
    // (the captions' look).
    QToolButton* more() const { return more_; }
    QTabBar* more_tabs() const { return more_tabs_; }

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
    QLineEdit* title_ = nullptr;
    QLineEdit* subtitle_ = nullptr;
    QCheckBox* subtitle_from_dates_ = nullptr;
    QLineEdit* ending_ = nullptr;
    QSpinBox* card_seconds_ = nullptr;
    std::array<QComboBox*, 5> caption_choices_{};
    QLabel* expected_size_ = nullptr;
    QToolButton* more_ = nullptr;
    QTabBar* more_tabs_ = nullptr;
};

}  // namespace vistaloom
