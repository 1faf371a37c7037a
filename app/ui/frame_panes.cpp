/*
 * Finds or makes the factory for each kind of pane. PaneFactoryOf looks the kind up in the map
 * handed in and otherwise returns a factory for a CTitledPane, a page with one centred label named
 * by the string id from TitleId. The page keeps the id rather than the text, so ReloadTexts can
 * load the label again after the UI language has changed.
 */
#include "app/ui/frame_panes.h"

#include <QLabel>
#include <QLayout>
#include <QVBoxLayout>

#include "app/resource_ids.h"
#include "app/ui/localized_text.h"

namespace {

// The title of each kind's page: the tab title where the pane has one, else its view's name.
uint32_t TitleId(FramePaneKind kind) {
    // There is no default case, so a compiler that warns of unhandled enumerators points here when
    // a kind is added. A value outside the enumeration gives 0.
    switch (kind) {
        case FramePaneKind::kWebMap:
            return kStrGoogleMap;
        case FramePaneKind::kAreaMap:
            return kStrTrackEditor;
        case FramePaneKind::kTrackList:
            return kStrTrackList;
        case FramePaneKind::kSpeedAltitude:
            return kStrSpeedAltitudeView;
        case FramePaneKind::kPhotoView:
            return kStrPhotoView;
        case FramePaneKind::kPhotoList:
            return kStrPhotoList;
        case FramePaneKind::kMediaList:
            return kStrMediaList;
        case FramePaneKind::kActivityPage:
            return kStrAnalysis;
        case FramePaneKind::kStatisticsPage:
            return kStrStatistics;
        case FramePaneKind::kDestinationList:
            return kStrDestinationsPage;
        case FramePaneKind::kFinderList:
            return kStrFinderListPage;
        case FramePaneKind::kPOIList:
            return kStrPOIListPage;
        case FramePaneKind::kRouteList:
            return kStrRouteListPage;
    }
    return 0;
}

}  // namespace

FramePane_A::~FramePane_A() = default;

FramePaneFactory PaneFactoryOf(const FramePaneFactories& factories, FramePaneKind kind) {
    const auto found = factories.find(kind);
    // An entry that holds an empty function counts as absent, since calling one throws
    // std::bad_function_call.
    if (found != factories.end() && found->second) return found->second;
    // The kind is captured by value because the returned factory may outlive this call.
    return [kind](CTabPageWnds*, QWidget* parent) -> FramePane_A* {
        return new CTitledPane(TitleId(kind), parent);
    };
}

CTitledPane::CTitledPane(uint32_t titleId, QWidget* parent)
    : QWidget(parent), m_titleId(titleId), m_label(new QLabel(this)) {
    auto* layout = new QVBoxLayout(this);
    m_label->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_label);
    ReloadTexts();
}

void CTitledPane::ReloadTexts() {
    m_label->setText(LocalizedText(m_titleId));
}

void CTitledPane::CreateTabPages(QWidget* pane) {
    // Nothing is added unless the pane already has a layout. The new page is a child of the pane
    // and is deleted with it.
    if (pane && pane->layout()) pane->layout()->addWidget(new CTitledPane(m_titleId, pane));
}
