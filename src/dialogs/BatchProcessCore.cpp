/*
 * Run plans the output names, then takes one file at a time through ProcessFile, which decodes it,
 * resizes it to TargetSize, replays the recorded rows, lays the watermark and objects on top and
 * hands the result to Write. TargetSize and Replay read the same action rows, so a change to how
 * one reads a frame row must be matched in the other. The live document is held by reference and
 * must outlive the TBatchRun. Failures gather in a TBatchResult, from which SummaryText builds the
 * closing message.
 */
#include "dialogs/BatchProcessCore.h"

#include <algorithm>
#include <set>

#include "document/ImageDraw.h"
#include "document/ObjectRows.h"
#include "filters/HyRas32Filters.h"
#include "foundation/Global.h"
#include "foundation/LangTexts.h"
#include "foundation/PictureFault.h"
#include "foundation/SaveFault.h"
#include "framework/runtime/FileIdentity.h"

using namespace ImageDrawRows;

namespace BatchProcess {

namespace {
// The cells of an action row.
namespace ActCol {
constexpr Integer UndoIndex = 0, Routine = 1, Mode = 2, BlendMode = 9, RunKind = 14;
}
constexpr Integer RunKindEffect = 1, RunKindFrame = 2;
constexpr Integer LastEffectMode = emRedEye;

// Every pixel opaque: laid over the canvas colour it stays as it is.
bool Opaque(const TCustomBitmap32& B)
{
    const TColor32* P = B.Bits();
    const size_t N = static_cast<size_t>(B.Width()) * static_cast<size_t>(B.Height());
    for (size_t i = 0; i < N; ++i)
        if ((P[i] >> 24) != 0xFF) return false;
    return true;
}

// Lower case for comparing names the way the file system does.
String Folded(const String& S) { return AnsiLowerCase(S); }

}  // namespace

TOutputFormat FormatFromCell(Integer Value)
{
    return Value == 1 ? TOutputFormat::Png : Value == 2 ? TOutputFormat::Bmp : TOutputFormat::Jpg;
}

String OutputExtension(TOutputFormat Format)
{
    switch (Format) {
    case TOutputFormat::Png: return u".png";
    case TOutputFormat::Bmp: return u".bmp";
    default: return u".jpg";
    }
}

String QualityItem(const String& Stored)
{
    // Text that is not a number becomes 0, which lies outside 1 to 10 and so ends as 9, just as 11
    // does.
    const Integer Q = StrToIntDef(Trim(Stored), 0);
    return Q >= 1 && Q <= 10 ? IntToStr(Q) : String(u"9");
}

void ListSourceFiles(const String& Folder, TDataTable& Files)
{
    // Cleared before the folder is checked, so a missing folder leaves an empty table and not the
    // rows of an earlier listing.
    Files.Clear();
    if (Folder.empty() || !DirectoryExists(Folder)) return;
    const String Base = IncludeTrailingPathDelimiter(Folder);
    for (const char16_t* Ext : SourceExtensions) {
        const String Wanted = String(u".") + Ext;
        TSearchRec F;
        if (FindFirst(Base + u"*" + Wanted, 0, F) != 0) continue;
        do {
            if (F.Attr & faDirectory) continue;
            if (!SameText(ExtractFileExt(F.Name), Wanted)) continue;
            TRow* Row = Files.AddItem(String());
            Row->Init(std::vector<String>{String(), F.Name, u"0", u"0", u"0", u"0"});
        } while (FindNext(F) == 0);
        FindClose(F);
    }
}

String ListedName(const TDataTable& Files, Integer Index) { return TextOf(*Files.GetItem(Index), 1); }

String SourceUnreadCause(const String& FileName, const TImageLoadStatus& Status, const TCustomBitmap32* Picture)
{
    TPictureFault Fault = PictureFault(FileName, Status, Picture);
    if (Fault == TPictureFault::DamagedShown) Fault = TPictureFault::Damaged;
    const bool Decoded = Status.Result == ilrLoaded && Picture && !Picture->Empty();
    return PictureFaultCause(Fault, Decoded ? Picture->Width() : Status.Width,
                             Decoded ? Picture->Height() : Status.Height);
}

bool SameFolder(const String& A, const String& B) { return SameFile(A, B); }

std::vector<String> PlanOutputNames(const std::vector<String>& Sources, TOutputFormat Format, bool IntoSourceFolder,
                                    const TOtherSourceTest& IsOtherSource)
{
    const String Ext = OutputExtension(Format);
    std::set<String> SourceNames;
    if (IntoSourceFolder)
        for (const String& S : Sources) SourceNames.insert(Folded(S));
    std::set<String> Taken;
    std::vector<String> Names;
    Names.reserve(Sources.size());
    for (size_t I = 0; I < Sources.size(); ++I) {
        const String& S = Sources[I];
        const String Stem = ChangeFileExt(S, String());
        const String Own = Folded(S);
        // A name is free when no earlier output took it, no other name in SourceNames matches it
        // and IsOtherSource, when given, does not object. The two sets hold folded names, so A.jpg
        // and a.jpg clash.
        auto Free = [&](const String& Name) {
            const String F = Folded(Name);
            if (Taken.count(F)) return false;
            if (SourceNames.count(F) && F != Own) return false;
            return !IsOtherSource || !IsOtherSource(Name, I);
        };
        String Name = Stem + Ext;
        // Numbering starts at 2 and rises until a name is free. For a.png and a.jpg into JPG in
        // the source folder, a.png cannot have a.jpg, which is another source, and becomes a
        // (2).jpg; a.jpg then keeps its own name.
        for (Integer n = 2; !Free(Name); ++n) Name = Stem + u" (" + IntToStr(n) + u")" + Ext;
        Taken.insert(Folded(Name));
        Names.push_back(Name);
    }
    return Names;
}

bool Replayable(const TRow& Action, Integer UndoIndex)
{
    const Integer Kind = IntOf(Action, ActCol::RunKind);
    if (Kind != RunKindEffect && Kind != RunKindFrame) return false;
    // With UndoIndex 4, a row of state 4 is replayed and a row of state 5 is not.
    return IntOf(Action, ActCol::UndoIndex) <= UndoIndex;
}

TActionCounts CountActions(const TImageDraw& Doc)
{
    TActionCounts C;
    TDataTable* Actions = Doc.ActionDT();
    if (!Actions) return C;
    for (Integer i = 0; i < Actions->ItemCount(); ++i) {
        const TRow& Row = *Actions->GetItem(i);
        if (!Replayable(Row, Doc.UndoIndex())) continue;
        (IntOf(Row, ActCol::RunKind) == RunKindEffect ? C.Effects : C.Frames)++;
    }
    return C;
}

Integer ObjectCount(const TImageDraw& Doc) { return VectorObjectCount(*Doc.DT()) + BitmapObjectCount(*Doc.DT()); }

std::array<TApplyBox, 5> ApplyBoxes(Integer StoredBits, bool WatermarkOn, Integer Objects, const TActionCounts& Counts)
{
    const bool Enabled[5] = {true, WatermarkOn, Objects > 0, Counts.Effects > 0, Counts.Frames > 0};
    std::array<TApplyBox, 5> Boxes;
    for (size_t i = 0; i < Boxes.size(); ++i) {
        Boxes[i].Enabled = Enabled[i];
        // A disabled box is left unchecked even when its stored bit is set: bits 9 (size and
        // effects) with no effect rows check the size box alone.
        Boxes[i].Checked = Enabled[i] && (i == 0 || (StoredBits & ApplyBits[i]) != 0);
    }
    return Boxes;
}

TSize TargetSize(const TImageDraw& Doc, bool Frames)
{
    // Without a source bitmap the size starts at 0 by 0, which ProcessFile takes as no target and
    // leaves the picture unresized.
    TCustomBitmap32* Src = Doc.SrcBmp();
    Integer W = Src ? Src->Width() : 0, H = Src ? Src->Height() : 0;
    TDataTable* Actions = Doc.ActionDT();
    if (!Frames || !Actions) return TSize{W, H};
    for (Integer i = 0; i < Actions->ItemCount(); ++i) {
        TRow& R = *Actions->GetItem(i);
        if (!Replayable(R, Doc.UndoIndex()) || IntOf(R, ActCol::RunKind) != RunKindFrame) continue;
        auto c = [&](Integer n) { return IntOf(R, n); };
        // Cell 1 picks the same routine as in Replay. Routine 4, the mask frame, has no case here
        // and takes nothing off the size.
        switch (c(1)) {
        case 1:  // bands around an opening
            switch (c(2)) {
            case 1: case 7: case 8: W -= 2 * c(3); H -= 2 * c(3); break;
            // Three bands lie on every side: widths of 10, 5 and 2 take 2 * 17 = 34 off both W and
            // H.
            case 2: W -= 2 * (c(3) + c(5) + c(7)); H -= 2 * (c(3) + c(5) + c(7)); break;
            case 3: case 4: case 9: case 10: W -= 2 * (c(3) + c(5)); H -= 2 * (c(3) + c(5)); break;
            // The height loses c(3) and c(5) once each, not twice: with 20 and 60, 1000 x 800
            // becomes 960 x 720.
            case 5: W -= 2 * c(3); H -= c(3) + c(5); break;
            case 6: W -= 2 * c(5); H -= c(3) + c(7); break;
            default: break;
            }
            break;
        case 2:  // a shaped opening: its outline's width on every side
            // A mode outside 1 to 16 takes nothing off, and a negative width counts as 0, so such
            // a row cannot enlarge the target.
            if (c(2) >= 1 && c(2) <= 16) {
                W -= 2 * std::max(0, c(3));
                H -= 2 * std::max(0, c(3));
            }
            break;
        case 3:  // layers from a frame table
            // A row without a table, or with more layers than MaxFrameLayers, is passed over
            // whole, not cut to the limit.
            if (auto* T = R.Data().As<TDataTable>(); T && T->ItemCount() <= TFrameRun::MaxFrameLayers)
                for (Integer k = 0; k < T->ItemCount(); ++k) {
                    const TRow& L = *T->GetItem(k);
                    // A layer whose cell 0 is false takes nothing off. For the others, cells 11
                    // and 12 narrow the width and cells 10 and 13 the height, each margin held at
                    // 0 or above on its own.
                    if (!BoolOf(L, 0)) continue;
                    W -= std::max(0, IntOf(L, 11)) + std::max(0, IntOf(L, 12));
                    H -= std::max(0, IntOf(L, 10)) + std::max(0, IntOf(L, 13));
                }
            break;
        default: break;
        }
    }
    return TSize{W, H};
}

// ---------------------------------------------------------------------------
// The run

TBatchRun::TBatchRun(TImageDraw& Document, TBatchIO IO, const TBatchOptions& Options)
    : FDocument(Document), FIO(std::move(IO)), FOptions(Options)
{
}

void TBatchRun::Replay(TCustomBitmap32& B)
{
    TDataTable* Actions = FDocument.ActionDT();
    const bool Effects = (FOptions.Apply & baEffects) != 0, Frames = (FOptions.Apply & baFrames) != 0;
    if (!Actions || (!Effects && !Frames)) return;
    // The live document lends its runs: whatever happens, it gets its own
    // modes and masks back and no pointer to B is left behind.
    const TEffectMode EffectMode = FDocument.EffectMode();
    TCustomBitmap32* EffectMask = FDocument.EffectRun().EffectMaskBmp();
    const Integer FrameMode = FDocument.FrameRun().FrameMode();
    TCustomBitmap32* FrameMask = FDocument.FrameRun().FrameMaskBmp();
    TCustomBitmap32* Custom = FDocument.CustomBmp();
    auto Restore = ScopeExit([&] {
        FDocument.SetCustomBmp(Custom);
        FDocument.SetEffectMode(EffectMode);
        FDocument.EffectRun().SetEffectMaskBmp(EffectMask);
        FDocument.FrameRun().SetFrameMode(FrameMode);
        FDocument.FrameRun().SetFrameMaskBmp(FrameMask);
    });
    // From here the document's runs work on B. This is set only once Restore exists, so that a run
    // that throws still has the pointer taken out again.
    FDocument.SetCustomBmp(&B);
    for (Integer i = 0; i < Actions->ItemCount(); ++i) {
        TRow& R = *Actions->GetItem(i);
        if (!Replayable(R, FDocument.UndoIndex())) continue;
        auto c = [&](Integer n) { return IntOf(R, n); };
        auto b = [&](Integer n) { return BoolOf(R, n); };
        if (IntOf(R, ActCol::RunKind) == RunKindEffect) {
            if (!Effects) continue;
            const Integer Mode = c(ActCol::Mode);
            if (Mode < 0 || Mode > LastEffectMode) continue;  // a damaged row
            FDocument.SetEffectMode(static_cast<TEffectMode>(Mode));
            switch (c(ActCol::Routine)) {
            case 1:
                // Only modes from emStyleSunshine to emStyleHeart take a mask from their row. It
                // then stays set for later rows, until another replaces it or Restore puts the old
                // one back.
                if (Mode >= emStyleSunshine && Mode <= emStyleHeart)
                    FDocument.EffectRun().SetEffectMaskBmp(R.Data().As<TCustomBitmap32>());
                FDocument.EffectRun().EffectDo(c(3), b(4));
                break;
            case 2:
                // The blend mode the dialog chose is recorded beside the values.
                FDocument.EffectRun().EffectDo2(c(3), c(4), c(5), c(6), static_cast<TColor>(c(7)), c(ActCol::BlendMode), b(8));
                break;
            case 3: FDocument.EffectRun().EffectDoDirection(c(3), c(4), b(5)); break;
            case 4: FDocument.EffectRun().ImageAdjust(c(3), c(4), c(5), c(6), c(7), c(8), c(9), c(10), b(11)); break;
            default: break;
            }
        } else {
            if (!Frames) continue;
            switch (c(ActCol::Routine)) {
            case 1:
                FDocument.FrameRun().SetFrameMode(c(2));
                FDocument.FrameRun().FrameDo0(c(3), static_cast<TColor>(c(4)), c(5), static_cast<TColor>(c(6)), c(7),
                                   static_cast<TColor>(c(8)), b(9));
                break;
            case 2:
                FDocument.FrameRun().SetFrameMode(c(2));
                FDocument.FrameRun().FrameDo1(c(3), static_cast<TColor>(c(4)), c(5), TextOf(R, 6));
                break;
            case 3: FDocument.FrameRun().FrameDo2(R.Data().As<TDataTable>()); break;
            case 4:
                // FrameDo3 gets cell 2 as an argument, so the document's FrameMode is not set here
                // as it is for routines 1 and 2.
                FDocument.FrameRun().SetFrameMaskBmp(R.Data().As<TCustomBitmap32>());
                FDocument.FrameRun().FrameDo3(c(2), static_cast<TColor>(c(3)));
                break;
            default: break;
            }
        }
    }
}

std::unique_ptr<TCustomBitmap32> TBatchRun::Output(std::unique_ptr<TCustomBitmap32> B, bool HasAlpha) const
{
    // Ownership passes through: the same bitmap comes back when its alpha may stay or when there
    // is none to remove. Otherwise B is drawn onto a new bitmap and given up.
    if (FOptions.Format == TOutputFormat::Png && (FDocument.CanvasTransparent() || HasAlpha)) return B;
    if (Opaque(*B)) return B;
    // No format but PNG keeps alpha here: the canvas colour is laid opaque.
    auto O = FIO.NewBitmap ? FIO.NewBitmap() : std::make_unique<TCustomBitmap32>();
    O->SetSize(B->Width(), B->Height());
    O->Clear(FDocument.CanvasColor() | 0xFF000000);
    B->SetDrawMode(dmBlend);
    B->SetCombineMode(cmMerge);
    O->Draw(0, 0, B.get());
    return O;
}

bool TBatchRun::ProcessFile(const String& Source, const String& OutputName, String& Cause)
{
    bool HasAlpha = false;
    // Cleared first, so that text from an earlier call cannot pass for this file's cause. If it is
    // still empty after a failed Decode, a general wording is filled in below.
    Cause.clear();
    std::unique_ptr<TCustomBitmap32> B = FIO.Decode ? FIO.Decode(Source, HasAlpha, Cause) : nullptr;
    if (!B || B->Width() <= 0 || B->Height() <= 0) {
        if (Cause.empty())
            Cause = B ? GetLangText(MainText::PictureHasNoSize) : GetLangText(CommonText::PictureDamaged);
        return false;
    }
    const TSize T = TargetSize(FDocument, (FOptions.Apply & baFrames) != 0);
    // A target of no size (frames wider than the image) is refused before
    // the run starts; here it only keeps the picture's own size.
    if (T.cx > 0 && T.cy > 0 && (B->Width() != T.cx || B->Height() != T.cy)) ResizeBitmap(B.get(), B.get(), T.cx, T.cy);
    // The replayed frames bring B back to the document's size: for 1000 x 800 with one plain band
    // 20 wide, B enters at 960 x 760 and leaves at 1000 x 800. The watermark and the objects come
    // after this, so they are laid over the frames and are not changed by the effects.
    Replay(*B);
    if ((FOptions.Apply & baWatermark) && FDocument.Watermark().Enabled())
        if (TCustomBitmap32* WM = FDocument.Watermark().Bitmap(); WM && !WM->Empty()) B->Draw(0, 0, WM);
    if (FOptions.Apply & baObjects) FDocument.DrawTo(B.get(), 0);
    std::unique_ptr<TCustomBitmap32> O = Output(std::move(B), HasAlpha);
    FIO.Write(*O, OutputName, FOptions.Format, FOptions.Format == TOutputFormat::Png && HasAlpha, FOptions.Quality);
    return true;
}

TBatchResult TBatchRun::Run(const String& SourceFolder, const String& OutputFolder, const std::vector<String>& Names,
                            const std::function<void(Integer Done)>& AfterFile, const std::function<bool()>& Stop)
{
    TBatchResult R;
    R.Total = static_cast<Integer>(Names.size());
    const String Src = IncludeTrailingPathDelimiter(SourceFolder), Out = IncludeTrailingPathDelimiter(OutputFolder);
    // No output may write over a source before it is read, whichever name
    // reaches the source's folder or the source itself: the sources' keys
    // are read once, and each output name is asked of the system.
    std::vector<String> Keys;
    // A multiset, because two source names can reach one file and the test below needs to know how
    // many do.
    std::multiset<String> SourceKeys;
    for (const String& N : Names) SourceKeys.insert(Keys.emplace_back(FileKey(Src + N)));
    const std::vector<String> Outputs =
        PlanOutputNames(Names, FOptions.Format, SameFolder(SourceFolder, OutputFolder), [&](const String& Name, size_t Own) {
            const String Key = FileKey(Out + Name);
            // A source's own key is in the set once already, so its own file is refused only from
            // a count of 2, when another source name reaches it too. Any other key is refused from
            // a count of 1.
            return SourceKeys.count(Key) > (Key == Keys[Own] ? 1u : 0u);
        });
    if (!DirectoryExists(Out)) ForceDirectories(Out);
    for (Integer i = 0; i < R.Total; ++i) {
        bool Written = false;
        String Cause;
        // The two kinds of failure part here: a source that gives no picture returns false and the
        // run goes on to the next, while an exception fills R.Error, which ends the loop below.
        try {
            Written = ProcessFile(Src + Names[i], Out + Outputs[i], Cause);
            if (!Written) R.Unread.push_back({Names[i], Cause});
        } catch (const std::exception& E) {
            R.Error = SaveFailureCause(E);
            R.NotWritten.push_back({Outputs[i], R.Error});
        }
        if (Written)
            ++R.Written;
        else
            ++R.Failed;
        // Called before the two checks below, so the file that ends the run is reported as done
        // too.
        if (AfterFile) AfterFile(i + 1);
        if (!R.Error.empty()) break;
        // Stop is asked only when no error is set, so Stopped and Error do not occur together. If
        // the third of 10 files raises after two were written, the loop has already ended and
        // Unprocessed gives 10 - 2 - 1 = 7.
        if (Stop && Stop()) {
            R.Stopped = true;
            break;
        }
    }
    return R;
}

String SummaryText(const TBatchResult& R)
{
    String S = GetLangText(BatchText::BatchProcessingFinished) + u"\n" +
               Labelled(GetLangText(BatchText::Images), IntToStr(R.Total)) + u"\n" +
               Labelled(GetLangText(BatchText::Written), IntToStr(R.Written)) + u"\n" +
               Labelled(GetLangText(BatchText::Failed), IntToStr(R.Failed));
    // A file that could not be written ends the run (the next would meet the
    // same full disk or closed folder): the files it never reached are counted
    // and the stop is said, so that the counts add up.
    if (!R.Error.empty() && R.Unprocessed() > 0)
        S += u"\n" + Labelled(GetLangText(BatchText::NotProcessed), IntToStr(R.Unprocessed())) + u"\n\n" +
             GetLangText(BatchText::StoppedAtFileNotWritten);
    auto List = [&S](const String& Heading, const std::vector<TFailedFile>& Files) {
        if (Files.empty()) return;
        S += u"\n\n" + Counted(Heading, static_cast<Integer>(Files.size())) + LabelColon();
        // With 12 failed files the heading counts 12, ten names follow and the ellipsis closes the
        // list; with exactly 10 there is no ellipsis.
        const size_t Shown = std::min(Files.size(), size_t(SummaryNameCount));
        for (size_t I = 0; I < Shown; ++I) S += u"\n" + Labelled(QuotedName(Files[I].Name), Files[I].Cause);
        if (Files.size() > Shown) S += u"\n" + Ellipsis();
    };
    List(GetLangText(BatchText::SourcesNotRead), R.Unread);
    List(GetLangText(CommonText::FilesNotWritten), R.NotWritten);
    return S;
}

String ProgressText(Integer Done, Integer Total)
{
    return GetLangText(BatchText::Processing) + u"      " + IntToStr(Done) + u" / " + IntToStr(Total);
}

}  // namespace BatchProcess
