// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <optional>

#include <QString>
#include <QWidget>

#include <vistaloom/slideshow.h>

class QComboBox;
class QDoubleSpinBox;

namespace vistaloom {

class SongWaveform;

// "音楽の開始位置:": the music from the song's first second, from its best
// part, or from a time of its own in seconds (the seconds box shows only for
// that choice).
class MusicStartControls : public QWidget {
    Q_OBJECT
public:
    explicit MusicStartControls(QWidget* parent);

    MusicStart value() const;
    // Shows `start` as the choice it is.
    void set_value(const MusicStart& start);
    // The song whose waveform a time is picked on; empty: none.
    void set_music(const QString& path);

    // The items, in order, as the combo carries them.
    enum class Choice { beginning, best_part, seconds };
    QComboBox* choices() const { return combo_; }
    QDoubleSpinBox* seconds() const { return seconds_; }
    SongWaveform* waveform() const { return waveform_; }

signals:
    void changed();

private:
    void _choice_changed();
    void _show_waveform();

    QComboBox* combo_ = nullptr;
    QDoubleSpinBox* seconds_ = nullptr;
    SongWaveform* waveform_ = nullptr;
    QString music_;
    std::optional<QString> shown_music_;  // the song the waveform was asked for
};

}  // namespace vistaloom
