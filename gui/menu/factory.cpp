#include "gui/menu/factory.h"

#include "toolkit/containers/animated_page_container.h"
#include "toolkit/containers/fan_curve_container.h"
#include "toolkit/containers/flow_container.h"
#include "toolkit/containers/horizontal_list_container.h"
#include "toolkit/containers/page_container.h"
#include "toolkit/containers/row_container.h"
#include "toolkit/containers/scroll_container.h"
#include "toolkit/containers/slide_panel_container.h"
#include "toolkit/containers/tree_node_container.h"
#include "toolkit/containers/vertical_list_container.h"
#include "toolkit/core/root_control.h"
#include "toolkit/widgets/animated_image.h"
#include "toolkit/widgets/button.h"
#include "toolkit/widgets/clock_display.h"
#include "toolkit/widgets/combo_box.h"
#include "toolkit/widgets/date_time_edit.h"
#include "toolkit/widgets/dial_scale.h"
#include "toolkit/widgets/drop_down_list.h"
#include "toolkit/widgets/edit_box.h"
#include "toolkit/widgets/fan_profile_graph.h"
#include "toolkit/widgets/icon_text_button.h"
#include "toolkit/widgets/image.h"
#include "toolkit/widgets/image_button.h"
#include "toolkit/widgets/label.h"
#include "toolkit/widgets/multi_line_edit.h"
#include "toolkit/widgets/progress_bar.h"
#include "toolkit/widgets/separator.h"
#include "toolkit/widgets/spinner.h"
#include "toolkit/widgets/toggle_switch.h"

namespace {

// A plain view of the screen's size, which a page places itself.
void CreateBareView(MENU_NODE& node) {
  const CView& screen = CRootControl::GetInstance().GetScreenView();
  node.bare_view = CView::Create();
  node.bare_view->SetBounds(0, 0, screen.GetWidth(), screen.GetHeight());
}

template <typename Widget>
CWidget* Make(CView& parent) {
  return &AddControl<Widget>(parent);
}

}  // namespace

CWidget* CreateWidgetForNode(MENU_NODE& node, CView& parent) {
  using enum WidgetKind;
  switch (node.widget_kind) {
    case Label: return Make<CLabel>(parent);
    case Button: return Make<CButton>(parent);
    case ToggleSwitch: return Make<CToggleSwitch>(parent);
    case DropDownList: return Make<CDropDownList>(parent);
    case Image: return Make<CImage>(parent);
    case EditBox: return Make<CEditBox>(parent);
    case BareView: CreateBareView(node); return nullptr;
    case ComboBox: return Make<CComboBox>(parent);
    case DialScale: return Make<CDialScale>(parent);
    case DateEdit: return Make<CDateEdit>(parent);
    case TimeEdit: return Make<CTimeEdit>(parent);
    case ProgressBar: return Make<CProgressBar>(parent);
    case OptionItem: return &AddControl<CStandaloneOptionItem>(parent, parent.GetWidth());
    case MultiLineEdit: return Make<CMultiLineEdit>(parent);
    case ClockDisplay: return Make<CClockDisplay>(parent);
    case FanProfileGraph: return Make<CFanProfileGraph>(parent);
    case LabelledImage: return Make<CLabelledImage>(parent);
    case Separator: return Make<CSeparator>(parent);
    case Spinner: return Make<CSpinner>(parent);
    case AnimatedImage: return Make<CAnimatedImage>(parent);
    case ImageButton: return Make<CImageButton>(parent);
    case IconTextButton: return Make<CIconTextButton>(parent);
    case PageContainer: return Make<CPageContainer>(parent);
    case VerticalList: return Make<CVerticalListContainer>(parent);
    case HorizontalList: return Make<CHorizontalListContainer>(parent);
    case RowContainer: return Make<CRowContainer>(parent);
    case SlidePanel: return Make<CSlidePanelContainer>(parent);
    case FlowContainer: return Make<CFlowContainer>(parent);
    case ScrollContainer: return Make<CScrollContainer>(parent);
    case TreeNode: return Make<CTreeNodeContainer>(parent);
    case FanCurve: return Make<CFanCurveContainer>(parent);
    case AnimatedPageContainer: return Make<CAnimatedPageContainer>(parent);
    case SetupPageContainer: return Make<CVelkSetupPageContainer>(parent);
    case None: break;
  }
  return nullptr;
}
