// The roads every save takes, and the search for a free name to keep a file
// aside with none, 999 and 1,000 names taken, by a release win64 build under
// Wine (scripts/bench-save-roads.sh runs it beside an earlier commit's):
//   bench_SaveRoads.exe FOLDER [repeats]           (default 5)
// Cases: a picture with objects saved again (Ctrl+S: the PNG and its document
// file); the seven tables the exit writes, each replaced (the settings road);
// a document file moved aside to ".old" (Save As over another picture's), and
// a damaged Config.db copied aside to ".bad" (the start), each beside 0, 999
// (the last name free) and 1,000 (none free) names taken.
// Prints per case the median and fastest milliseconds of the repeats.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "TestStartup.h"
#include "WinTiming.h"
#include "document/BenchDocument.h"
#include "document/ImageDraw.h"
#include "document/win/ImageDraw_Win.h"
#include "foundation/HyDataTable.h"
#include "framework/runtime/Classes.h"
#include "framework/runtime/FreeNames.h"
#include "framework/runtime/SysUtils.h"

namespace {

void WriteText(const String& File, const std::string& Text)
{
    TFileStream F(File, fmCreate);
    if (!Text.empty()) F.WriteBuffer(Text.data(), static_cast<Integer>(Text.size()));
}

String Aside(const String& Name, const String& Mark, Integer K)
{
    return Name + Mark + (K == 1 ? String() : IntToStr(K));
}

// Names Name + Mark ... taken by files of other bytes, up to Count of them.
void TakeNames(const String& Name, const String& Mark, Integer Count)
{
    for (Integer K = 1; K <= 1000; ++K) {
        if (K <= Count) WriteText(Aside(Name, Mark, K), "an earlier copy, number " + std::to_string(K));
        else DeleteFile(Aside(Name, Mark, K));
    }
}

void Report(const char* Case, std::pair<double, double> Ms)
{
    std::printf("%-32s %10.2f %10.2f\n", Case, Ms.first, Ms.second);
    std::fflush(stdout);
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    InstallTestProgram();
    InstallImageDrawHooks();
    if (argc < 2) {
        std::fprintf(stderr, "bench_SaveRoads FOLDER [repeats]\n");
        return 2;
    }
    const String Folder = IncludeTrailingPathDelimiter(FromWStr(argv[1]));
    const int Repeats = argc > 2 ? std::max(1, _wtoi(argv[2])) : 5;
    ForceDirectories(Folder);
    std::printf("%-32s %10s %10s   (milliseconds, %d repeats)\n", "case", "median", "fastest", Repeats);

    // Ctrl+S of a 1600 x 1200 picture with 50 rectangles: its PNG and document file.
    {
        const String Pic = Folder + u"picture.png";
        TOffscreenView View(0, 0);
        TImageDraw Doc(&View, TImageDrawOptions{.Width = 1600, .Height = 1200, .Color = 0xFFFFFF});
        Doc.InitBitmap();
        FillBands(Doc, 1600, 1200);
        AddRectangleGrid(Doc, 50, {20, 20}, {150, 110}, {100, 80});
        Doc.File().SaveAs(Pic);
        Report("save_picture_with_objects", TimeRepeats(Repeats, [&] { Doc.File().Save(); }));
    }
    // The settings road: the seven tables of the data folder replaced.
    {
        std::vector<std::unique_ptr<TDataTable>> Tables;
        for (const char16_t* Name :
             {u"Config.db", u"OpenFile.db", u"Property1.db", u"Selection.db", u"Gradient.db", u"GradientObj.db",
              u"Hotkey.db"}) {
            auto T = std::make_unique<TDataTable>();
            T->SetIsAddVerifyCode(true);
            T->Init(10, 50);
            T->SetPropCount(100);
            T->SaveAs(Folder + Name);
            Tables.push_back(std::move(T));
        }
        Report("save_settings_tables", TimeRepeats(Repeats, [&] {
                   for (auto& T : Tables) T->Save(true);
               }));
    }
    // Free names beside a document file and beside a damaged Config.db.
    const String Side = Folder + u"other.png.vuxa", Config = Folder + u"Damaged.db";
    for (const Integer Taken : {0, 999, 1000}) {
        TakeNames(Side, u".old", Taken);
        const std::string OldCase = "keep_aside_old_taken_" + std::to_string(Taken);
        Report(OldCase.c_str(), TimeRepeats(Repeats, [&] {
                   WriteText(Side, "another picture's document file");
                   const String Kept = KeepFileAside(Side, u".old", TKeepAside::Move);
                   if (!Kept.empty()) DeleteFile(Kept);
                   DeleteFile(Side);
               }));
        TakeNames(Side, u".old", 0);
        TakeNames(Config, u".bad", Taken);
        WriteText(Config, "these are no settings, but a damaged table file");
        const std::string BadCase = "keep_damaged_bad_taken_" + std::to_string(Taken);
        Report(BadCase.c_str(), TimeRepeats(Repeats, [&] {
                   const String Kept = KeepUnreadableTableFile(Config);
                   if (!Kept.empty()) DeleteFile(Kept);
               }));
        TakeNames(Config, u".bad", 0);
        DeleteFile(Config);
    }
    return 0;
}
