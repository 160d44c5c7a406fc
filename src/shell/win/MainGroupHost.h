// MainGroupHost: what most groups of the main window ask of it, the way the
// dialogs ask through TMainWindowServices: the skin, the layout's parts, the
// open documents, the canvas input, the tool panels and the step after a
// modal dialog. A group's own host interface (declared beside the group)
// adds the few calls only that group makes; the form implements them all.
#pragma once

class TCanvasInput;
class TMainControlSlots;
class TMainLayout;
class TMainWindowServices;
class TOpenDocuments;
class TToolPanels;
class TsfSkinData;

class TMainGroupHost {
public:
    virtual TsfSkinData* SkinData() const = 0;
    // Where the controls a group makes are kept, named.
    virtual TMainControlSlots& Controls() = 0;
    // What the dialogs a group opens ask of the window.
    virtual TMainWindowServices& Services() = 0;
    virtual TMainLayout& Layout() = 0;
    virtual TOpenDocuments& Documents() = 0;
    virtual TCanvasInput& CanvasInput() = 0;
    virtual TToolPanels& ToolPanels() = 0;
    virtual void AfterModalDialog() = 0;

protected:
    ~TMainGroupHost() = default;
};
