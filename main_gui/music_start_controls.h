// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QWidget>

#include <vistaloom/slideshow.h>

class QComboBox;
class QDoubleSpinBox;

namespace vistaloom {

// "音楽の開始位置:": the music from the song's first second, from its best
// part, or from a time of its own in seconds (the seconds box shows only for
// that choice).
class MusicStartControls : public QWidget {
    Q_OBJECT
public:
    explicit MusicStartControls(QWidget* parent);

    MusicStart value() const;

    // The items, in order, as the combo carries them.
    enum class Choice { beginning, best_part, seconds };
    QComboBox* choices() const { return combo_; }
    QDoubleSpinBox* seconds() const { return seconds_; }

signals:
    void changed();

private:
    void _choice_changed();

    QComboBox* combo_ = nullptr;
    QDoubleSpinBox* seconds_ = nullptr;
};

}  // namespace vistaloom
