// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <thread>

#include <QString>
#include <QWidget>

#include <vistaloom/music_overview.h>

namespace vistaloom {

// The whole song's loudness over time, to pick where its music begins: a
// click picks that time; the time picked is marked, and so is where its
// best part begins. The song is analysed on a thread of its own.
class SongWaveform : public QWidget {
    Q_OBJECT
public:
    explicit SongWaveform(QWidget* parent = nullptr);
    ~SongWaveform() override;

    // The song to show (empty: none); its best part is marked as the start
    // of its most repeated loud section, whatever the video's length.
    void show_song(const QString& path);
    void set_marked(double seconds);

    const std::optional<MusicOverview>& overview() const { return overview_; }
    QSize sizeHint() const override;

signals:
    void picked(double seconds);
    // The analysis of the song last asked for has ended (with an overview or none).
    void analysed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QString path_;
    std::uint64_t generation_ = 0;
    std::shared_ptr<std::atomic<bool>> cancel_;
    std::jthread thread_;
    std::optional<MusicOverview> overview_;
    bool unreadable_ = false;
    double marked_ = 0;
};

}  // namespace vistaloom
