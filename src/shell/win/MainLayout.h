// MainLayout: the main window's layout group. It makes the window's parts from
// the layout table (shell/MainLayoutTable) and finds them by enumerator; the
// arrangement of the side panels on a resize lives here too. The parts and
// groups it arranges it asks of the window through TMainLayoutHost.
#pragma once

#include "framework/controls/win/Forms.h"
#include "shell/MainLayoutTable.h"
#include "shell/win/MainControlSlots.h"

class TCanvasRulers;
class THyLabel;
class TImgView32;
class TsfSkinData;
class TsfSkinPanel;

// What the layout asks of the main window: the parts it keeps at hand, and
// the groups whose own parts follow the top bar.
class TMainLayoutHost {
public:
    // The window is fully made: before that, nothing is arranged.
    virtual bool MainWindowCreated() const = 0;
    // Where the parts are kept, named.
    virtual TMainControlSlots& Controls() = 0;
    virtual TsfSkinPanel* pnlProp() const = 0;
    virtual TsfSkinPanel* pnlRight() const = 0;
    virtual TsfSkinPanel* pnlShowRight() const = 0;
    virtual TsfSkinPanel* pnlStyles() const = 0;
    virtual TImgView32* Image() const = 0;
    virtual THyLabel* lblLink() const = 0;
    virtual TCanvasRulers& Rulers() = 0;
    // The program menu's button (none before it is made).
    virtual TControl* MenuButton() const = 0;
    // The command buttons beside the switch (none before they are made).
    virtual TsfSkinPanel* CommandsPanel() const = 0;
    // The style panel's columns.
    virtual Integer StyleColumnCount() const = 0;
    virtual void SetStyleColumnCount(Integer Count) = 0;
    // The tool option panels that share the top bar arrange themselves again.
    virtual void ArrangeOptionBars() = 0;

protected:
    ~TMainLayoutHost() = default;
};

class TMainLayout {
public:
    // Window: owns and holds the parts.
    TMainLayout(TForm& Window, TMainLayoutHost& Host);
    TMainLayout(const TMainLayout&) = delete;
    TMainLayout& operator=(const TMainLayout&) = delete;

    // Makes every part of the table, owned and parented as it says, each
    // skinned part bound to SkinData.
    void CreateParts(TsfSkinData* SkinData);
    // The part that control is; raises EListError for a control the table
    // does not make.
    TControl* Part(MainControl Name) const;
    template <class T>
    T* PartAs(MainControl Name) const
    {
        return dynamic_cast<T*>(Part(Name));
    }

    // The window was resized (once it is fully made): the side panels'
    // parts, then the rulers.
    void FormResize();
    // The program menu button and the link under the tool buttons on the
    // left (lower when the column is short), the measuring panel centred
    // under the canvas. The preset panel lays out its own parts.
    void LayoutRightPanel();

    // The top bar fitted to the window: as many style columns as leave the
    // right panel's switch and the command buttons after it whole (within
    // the screen's width), the switch and the commands after the styles, and
    // a tool's option panel arranged again.
    void FitTopBar();
    // Style columns for the window's width now.
    Integer TopBarColumns() const;
    // The style area's width without an option panel.
    Integer StylesBaseWidth() const;
    Integer StylesBaseLeft() const;
    // The switch and the command buttons beside it keep together.
    Integer SwitchGroupWidth() const;
    void PlaceSwitch(Integer Left);

    // The banner's background id a download named (nothing shows it).
    const String& AdvertBackId() const { return FAdvertBackId; }

private:
    void BindTicker(class THyMsgText& Ticker);
    TControl* MakePart(const TMainPart& P, TsfSkinData* SkinData);

    TForm& FWindow;
    TMainLayoutHost& FHost;
    String FAdvertBackId;
    // A download's settings that the disk refused were said.
    bool FTickerSaveTold = false;
};
