// SPDX-License-Identifier: GPL-2.0-or-later
#include "panes/settings_pane.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <vistaloom/cards.h>
#include <vistaloom/slideshow.h>

#include "document/slideshow_document.h"
#include "panes/caption_look_combos.h"
#include "panes/card_words_validator.h"
#include "panes/generation_settings.h"
#include "panes/setting_controls.h"
#include "texts/destination_text.h"
#include "texts/tooltip_text.h"
#include "texts/window_texts.h"

namespace vistaloom {
namespace {

// The whole video's setting of each caption choice.
Setting setting_of(CaptionChoice choice) {
    // With no default label the compiler can warn when a new choice has no case. The position
    // leaves the switch and takes the final return, so every path returns a setting.
    switch (choice) {
        case CaptionChoice::size: return Setting::caption_size;
        case CaptionChoice::look: return Setting::caption_look;
        case CaptionChoice::font: return Setting::caption_font;
        case CaptionChoice::direction: return Setting::caption_direction;
        case CaptionChoice::position: break;
    }
    return Setting::caption_position;
}

// A field of a card's words, refusing what would make them too long.
QLineEdit* card_words_edit(const QString& placeholder, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    // The edit owns its validator. QLineEdit emits editingFinished only for text the validator
    // accepts, so that also decides when the bound setting is changed.
    edit->setValidator(new CardWordsValidator(edit));
    edit->setPlaceholderText(placeholder);
    edit->setClearButtonEnabled(true);
    return edit;
}

}  // namespace

// The bindings made here keep a reference to the document, so it must outlive the pane's use. Each
// control is given its range or items first and bound afterwards, since binding shows the
// document's value immediately.
SettingsPane::SettingsPane(SlideshowDocument& document, QWidget* parent)
    : QGroupBox(texts::settings_title(), parent) {
    auto* layout = new QVBoxLayout(this);
    auto* first_row = new QHBoxLayout();
    first_row->addWidget(new QLabel(texts::seconds_per_slide(), this));
    seconds_ = new QSpinBox(this);
    // Set before binding because a spin box clamps what it is given to its range, which is 0 to 99
    // by default; a larger value would be shown cut.
    seconds_->setRange(static_cast<int>(MIN_SLIDE_SECONDS), static_cast<int>(MAX_SLIDE_SECONDS));
    seconds_->setSingleStep(1);
    bind_setting(seconds_, document, Setting::seconds_per_slide);
    first_row->addWidget(seconds_);
    first_row->addStretch();
    more_ = new QToolButton(this);
    more_->setText(texts::more_settings());
    more_->setCheckable(true);
    more_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    more_->setArrowType(Qt::RightArrow);
    first_row->addWidget(more_);
    // The section's tabs stand beside it, shown while it is open, so that
    // they take no row of their own.
    more_tabs_ = new QTabBar(this);
    more_tabs_->setDrawBase(false);
    more_tabs_->setExpanding(false);
    more_tabs_->setVisible(false);
    first_row->addWidget(more_tabs_);
    layout->addLayout(first_row);
    // Where the video goes, with about how large it will be.
    auto* destination_row = new QHBoxLayout();
    destination_row->addWidget(new QLabel(texts::destination(), this));
    destination_ = make_destination_combo(this);
    bind_setting(destination_, document, Setting::destination);
    destination_row->addWidget(destination_);
    // Stays blank until show_expected_size is called; it is not bound to a setting, as the size is
    // supplied from outside.
    expected_size_ = new QLabel(QString(), this);
    expected_size_->setObjectName(QStringLiteral("expected_size"));
    destination_row->addWidget(expected_size_);
    loudness_ = new QCheckBox(texts::loudness(), this);
    loudness_->setToolTip(wrapped_tooltip(texts::loudness_tooltip()));
    bind_setting(loudness_, document, Setting::loudness);
    destination_row->addWidget(loudness_);
    destination_row->addStretch();
    layout->addLayout(destination_row);

    // The settings made once a video, folded until opened, in three tabs:
    // the pictures, the title and end cards, the captions' look.
    auto* section = new QStackedWidget(this);
    section->setObjectName(QStringLiteral("more_settings"));
    // Adds one page to the stack and one tab to the bar in the same call, so that both have the
    // same index. The returned grid leads back to its page through parentWidget().
    const auto new_tab = [this, section](const QString& name, const QString& tooltip) {
        auto* page = new QWidget(section);
        auto* grid = new QGridLayout(page);
        grid->setContentsMargins(0, 0, 0, 0);
        section->addWidget(page);
        more_tabs_->setTabToolTip(more_tabs_->addTab(name), tooltip);
        return grid;
    };
    // The tab's index is used directly as the page's index. The first tab added becomes current
    // and fires this at once, which works because new_tab adds the page before the tab.
    connect(more_tabs_, &QTabBar::currentChanged, section, &QStackedWidget::setCurrentIndex);
    // Puts the label in the given column and the combo in the next, so choices sharing a row start
    // at columns 0 and 2.
    const auto add_choice = [&](QGridLayout* grid, int row, int column, const QString& label, QComboBox* combo,
                                Setting setting) {
        grid->addWidget(new QLabel(label, grid->parentWidget()), row, column);
        bind_setting(combo, document, setting);
        grid->addWidget(combo, row, column + 1);
    };

    QGridLayout* pictures = new_tab(texts::pictures_tab(), texts::pictures_tab_tooltip());
    QWidget* page = pictures->parentWidget();
    interval_ = make_interval_combo(page);
    add_choice(pictures, 0, 0, texts::transitions(), interval_, Setting::transition_interval);
    resize_ = make_resize_combo(page);
    add_choice(pictures, 0, 2, texts::resize(), resize_, Setting::resize);
    framing_ = make_framing_combo(page);
    add_choice(pictures, 1, 0, texts::framing(), framing_, Setting::framing);
    canvas_ = make_canvas_combo(page);
    add_choice(pictures, 1, 2, texts::canvas(), canvas_, Setting::canvas);
    date_stamp_ = new QCheckBox(texts::date_stamp(), page);
    date_stamp_->setToolTip(wrapped_tooltip(texts::date_stamp_tooltip()));
    bind_setting(date_stamp_, document, Setting::date_stamp);
    pictures->addWidget(date_stamp_, 2, 0, 1, 2);
    moving_photos_ = new QCheckBox(texts::moving_photos(), page);
    moving_photos_->setToolTip(wrapped_tooltip(texts::moving_photos_tooltip()));
    bind_setting(moving_photos_, document, Setting::moving_photos);
    pictures->addWidget(moving_photos_, 2, 2, 1, 2);
    // Column 4 holds nothing and takes the spare width, keeping the four columns of labels and
    // controls together at the left.
    pictures->setColumnStretch(4, 1);

    // The title and end cards: their words, each one step once typed, and their seconds.
    QGridLayout* cards = new_tab(texts::cards_tab(), texts::cards_tab_tooltip());
    page = cards->parentWidget();
    // The span is how many columns the field covers from column 1: the title takes 1 to 3, the
    // subtitle leaves column 3 for its check box, and the ending leaves 2 and 3 for the seconds.
    const auto add_words = [&](int row, const QString& label, QLineEdit* edit, Setting setting, int span) {
        cards->addWidget(new QLabel(label, page), row, 0);
        edit->setToolTip(wrapped_tooltip(texts::cards_tooltip()));
        bind_setting(edit, document, setting);
        cards->addWidget(edit, row, 1, 1, span);
    };
    title_ = card_words_edit(texts::title_placeholder(), page);
    add_words(0, texts::title(), title_, Setting::title, 3);
    subtitle_ = card_words_edit(QString(), page);
    add_words(1, texts::subtitle(), subtitle_, Setting::subtitle, 2);
    subtitle_from_dates_ = new QCheckBox(texts::subtitle_from_dates(), page);
    subtitle_from_dates_->setToolTip(wrapped_tooltip(texts::subtitle_from_dates_tooltip()));
    bind_setting(subtitle_from_dates_, document, Setting::subtitle_from_dates);
    cards->addWidget(subtitle_from_dates_, 1, 3);
    ending_ = card_words_edit(texts::ending_placeholder(), page);
    add_words(2, texts::ending(), ending_, Setting::ending, 1);
    cards->addWidget(new QLabel(texts::card_seconds(), page), 2, 2);
    card_seconds_ = new QSpinBox(page);
    card_seconds_->setRange(static_cast<int>(MIN_CARD_SECONDS), static_cast<int>(MAX_CARD_SECONDS));
    bind_setting(card_seconds_, document, Setting::card_seconds);
    cards->addWidget(card_seconds_, 2, 3);
    cards->setColumnStretch(1, 1);
    // The subtitle is typed unless it comes from the photos' dates.
    const auto follow_dates = [this, &document] {
        // Only typing is switched off; the words stay in the field and in the document, ready for
        // when the box is unticked.
        subtitle_->setEnabled(!document.slideshow().cards.subtitle_from_dates);
    };
    // Runs on every kind of change, so undoing the tick or replacing the document also updates the
    // field.
    connect(&document, &SlideshowDocument::changed, subtitle_, follow_dates);
    // The signal tells of later changes only, so the starting state is applied by hand.
    follow_dates();

    // The captions' look for the whole video, two choices a row.
    QGridLayout* captions = new_tab(texts::captions_tab(), texts::captions_tab_tooltip());
    page = captions->parentWidget();
    for (std::size_t i = 0; i < ALL_CAPTION_CHOICES.size(); ++i) {
        const CaptionChoice choice = ALL_CAPTION_CHOICES[i];
        caption_choices_[i] = make_caption_choice_combo(choice, page);
        // Index 3 goes to row 1 with its label in column 2 and its combo in column 3; index 4
        // starts row 2 at column 0. The combos are kept in an array of five, so the list of
        // choices must not grow beyond that without it.
        add_choice(captions, static_cast<int>(i) / 2, 2 * (static_cast<int>(i) % 2), texts::label(caption_choice_name(choice)),
                   caption_choices_[i], setting_of(choice));
    }
    captions->setColumnStretch(4, 1);

    // Matches the unchecked button: toggled fires only on a change, so the folded state has to be
    // set here.
    section->setVisible(false);
    layout->addWidget(section);
    // As wide folded as open, so that opening the section moves nothing
    // beside it.
    const QMargins margins = layout->contentsMargins();
    // A hidden widget adds nothing to the layout's minimum, so the width is reserved explicitly.
    // The stack's hint covers the widest of its pages, which is why this comes after all tabs are
    // filled; switching tabs then needs no more width either.
    setMinimumWidth(section->minimumSizeHint().width() + margins.left() + margins.right());
    // The section, its tabs and the arrow change together. The current tab is not touched, so
    // reopening returns to the tab last used.
    connect(more_, &QToolButton::toggled, this, [this, section](bool open) {
        section->setVisible(open);
        more_tabs_->setVisible(open);
        more_->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
    });
}

void SettingsPane::show_expected_size(std::optional<std::int64_t> bytes) {
    // The test is for a missing value, not for zero: a size of 0 is still written out.
    expected_size_->setText(bytes ? size_text(*bytes) : QString());
}

}  // namespace vistaloom
