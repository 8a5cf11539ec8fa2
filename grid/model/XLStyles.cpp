/*
 * Implements the styles that hold their items directly and the styler that shares named styles
 * among sheets. TXLProStyle stores the items and cell class and streams them after its base's
 * data. TXLBaseStyle, owned by a sheet, pushes item changes into the layer defaults and change
 * handling of the sections it serves; TXLStyle, owned by a styler, notifies every section of every
 * sheet registered with that styler and, when destroyed, detaches the cells based on it. TXLStyler
 * keeps plain pointer lists of sheets and styles, deletes its styles in its destructor, and keeps
 * a modified flag that streaming clears.
 */
#include "XLStyles.h"

#include "XLSheet.h"

#include <QBuffer>

namespace ql {

namespace {

// The sections that a base style serves.
template <typename F> void ForEachSectionOf(TXLCustomSheet* sheet, bool client, F&& f)
{
    if (!sheet)
        return;
    // The client style serves only sClient; the title style serves sCols, sRows and sTitle. A
    // section the sheet does not return is skipped.
    for (TXLSector sector : { sCols, sRows, sTitle, sClient }) {
        if ((sector == sClient) != client)
            continue;
        if (TXLSection* s = sheet->Section(sector))
            f(s);
    }
}

} // namespace

// ---- TXLProStyle ----

TXLProStyle::TXLProStyle(void* owner)
    : TXLPersistent(owner)
{
    // In SetItem, this flag makes a value equal to the stored one still be stored and reported as
    // a change.
    SetFlag(flWriteAlways);
    // Starts with the manager's cell class 0 and, when that class has formats, the first of them.
    m_cellClass = XLManager().GetCellClass(0);
    if (const TXLFormatList* formats = XLManager().GetFormats(m_cellClass); formats && !formats->empty())
        SetFormat(formats->front());
}

void TXLProStyle::SetCellClass(TXLCellClass cellClass)
{
    m_cellClass = cellClass;
    SetEditorDirect(0);
    Changed(prControl, 0);
}

int32_t TXLProStyle::GetItem(int item, bool& uniform)
{
    uniform = true;
    // The unsigned cast turns a negative item into a huge value, so item -1 and items at or past
    // XLItemCount both read as 0; a style's item is always reported uniform.
    return unsigned(item) < unsigned(XLItemCount) ? m_items[size_t(item)] : 0;
}

void TXLProStyle::SetItem(int item, int32_t value)
{
    if (unsigned(item) >= unsigned(XLItemCount))
        return;
    if (value != m_items[size_t(item)] || HasFlag(flWriteAlways)) {
        m_items[size_t(item)] = value;
        Changed(GroupOfItem(item), 0);
    }
}

void TXLProStyle::ReadData(QIODevice& stream)
{
    TXLPersistent::ReadData(stream);
    // Items are read in array order, 4 bytes each, right after the base data; WriteData uses the
    // same order, so both must change together.
    for (int32_t& item : m_items)
        item = ReadInteger(stream);
}

void TXLProStyle::WriteData(QIODevice& stream)
{
    TXLPersistent::WriteData(stream);
    for (int32_t item : m_items)
        WriteInteger(stream, item);
}

// ---- TXLBaseStyle ----

TXLBaseStyle::TXLBaseStyle(TXLCustomSheet* sheet, bool client)
    : TXLProStyle(sheet)
    , m_errorColor(clRed)
    , m_linesColor(client ? clBtnFace : clBlack)
    , m_client(client)
{
    // Starts with every group; colour, frame and layout get client or title defaults, e.g. the
    // client style aligns left and bottom and wraps words, the title style centres and clips.
    SetPropsDirect(AllXLProps);
    // For good: no change ever takes a group away from a base style.
    SetFlag(flSuppress);
    SetItemDirect(itColor, client ? clWindow : clBtnFace);
    SetItemDirect(itFrame, client ? frNone : frFlatUp);
    TXLLayout layout;
    layout.HorzAlign = client ? haLeft : haCenter;
    layout.VertAlign = client ? vaBottom : vaCenter;
    layout.WrapMode = client ? wmWrapWords : wmClip;
    SetItemDirect(itLayout, int32_t(layout.Pack()));
}

void TXLBaseStyle::SetItem(int item, int32_t value)
{
    TXLCustomSheet* sheet = GetSheet();
    // With a sheet, storing the item and spreading it to the sections run inside the sheet's
    // WhileChanging; without one, only the style itself changes.
    auto apply = [&] {
        TXLProStyle::SetItem(item, value);
        const int layer = TXLSection::LayerOfItem(item);
        ForEachSectionOf(sheet, m_client, [&](TXLSection* s) {
            // Only items whose layer is 2 or above become section layer defaults; each served
            // section is invalidated either way.
            if (layer >= 2)
                s->SetLayerDefault(layer, value);
            sheet->NotifyInvalidateSector(s->Sector());
        });
    };
    if (sheet)
        sheet->WhileChanging(apply);
    else
        apply();
}

void TXLBaseStyle::Changed(TXLProp group, int mask)
{
    TXLProStyle::Changed(group, mask);
    TXLCustomSheet* sheet = GetSheet();
    // Without a sheet, or before the sheet has a client section, only the base notification runs.
    if (!sheet || !sheet->Section(sClient))
        return;
    sheet->WhileChanging([&] {
        sheet->NoteChange();
        // Colour, lines and frame reach the cells through the layer defaults.
        if (group != prColor && group != prBorder && group != prFrame)
            ForEachSectionOf(sheet, m_client, [&](TXLSection* s) { s->StyleChanged(nullptr, group, mask); });
    });
}

void TXLBaseStyle::BeginChanges()
{
    if (TXLCustomSheet* sheet = GetSheet())
        sheet->BeginChange();
}

void TXLBaseStyle::EndChanges()
{
    if (TXLCustomSheet* sheet = GetSheet())
        sheet->EndChange();
}

void TXLBaseStyle::RepaintSections()
{
    TXLCustomSheet* sheet = GetSheet();
    ForEachSectionOf(sheet, m_client, [&](TXLSection* s) { sheet->NotifyInvalidateSector(s->Sector()); });
}

void TXLBaseStyle::SetErrorColor(TColor value)
{
    // An equal colour returns early, so no repaint is requested.
    if (value == m_errorColor)
        return;
    m_errorColor = value;
    RepaintSections();
}

void TXLBaseStyle::SetLinesColor(TColor value)
{
    if (value == m_linesColor)
        return;
    m_linesColor = value;
    RepaintSections();
}

ql::AnsiString TXLBaseStyle::NamePath() const
{
    const TXLCustomSheet* sheet = GetSheet();
    // Without a sheet the path is the bare suffix, e.g. ".BaseTitleStyle".
    const ql::AnsiString name = sheet ? ql::toAnsi(sheet->objectName()) : ql::AnsiString();
    return name + (m_client ? ".BaseClientStyle" : ".BaseTitleStyle");
}

void TXLBaseStyle::ReadData(QIODevice& stream)
{
    TXLProStyle::ReadData(stream);
    m_errorColor = ReadInteger(stream);
    m_linesColor = ReadInteger(stream);
}

void TXLBaseStyle::WriteData(QIODevice& stream)
{
    TXLProStyle::WriteData(stream);
    WriteInteger(stream, m_errorColor);
    WriteInteger(stream, m_linesColor);
}

// ---- TXLStyle ----

TXLStyle::TXLStyle(TXLStyler* styler)
    : TXLProStyle(styler)
{
    if (styler)
        styler->AddStyle(this);
}

TXLStyle::~TXLStyle()
{
    TXLStyler* styler = GetStyler();
    if (!styler)
        return;
    // Removing itself first is what lets TXLStyler's destructor loop end, as it keeps deleting the
    // last style until the list is empty.
    styler->RemoveStyle(this);
    for (int i = 0; i < styler->SheetCount(); ++i) {
        TXLCustomSheet* sheet = styler->Sheets(i);
        sheet->WhileChanging([&] {
            for (TXLSector sector : { sCols, sRows, sTitle, sClient }) {
                TXLSection* s = sheet->Section(sector);
                for (TXLCell* cell : s->AllCells()) {
                    // Each cell styled by this style is set to no style, so no cell keeps a
                    // pointer to the style being destroyed.
                    if (s->CellStyle(cell) == this)
                        cell->SetBasedOn(nullptr);
                }
            }
        });
    }
    styler->Change();
}

void TXLStyle::SetAlias(const ql::AnsiString& value)
{
    if (value == m_alias)
        return;
    TXLStyler* styler = GetStyler();
    if (styler) {
        for (int i = 0; i < styler->StyleCount(); ++i) {
            const TXLStyle* other = styler->Styles(i);
            // A clash raises before m_alias is assigned, so the old alias stays.
            if (other != this && other->GetAlias() == value)
                RaiseGridError("Style named " + value + " already exists!");
        }
    }
    m_alias = value;
    if (styler)
        styler->Change();
}

int TXLStyle::Index() const
{
    const TXLStyler* styler = GetStyler();
    return styler ? styler->IndexOfStyle(this) : -1;
}

void TXLStyle::Changed(TXLProp group, int mask)
{
    TXLProStyle::Changed(group, mask);
    TXLStyler* styler = GetStyler();
    if (!styler)
        return;
    // Every section of every sheet sharing the styler is told, each sheet inside its own
    // WhileChanging; the styler then reports the change once.
    for (int i = 0; i < styler->SheetCount(); ++i) {
        TXLCustomSheet* sheet = styler->Sheets(i);
        sheet->WhileChanging([&] {
            for (TXLSector sector : { sCols, sRows, sTitle, sClient })
                sheet->Section(sector)->StyleChanged(this, group, mask);
        });
    }
    styler->Change();
}

void TXLStyle::BeginChanges()
{
    if (TXLStyler* styler = GetStyler()) {
        for (int i = 0; i < styler->SheetCount(); ++i)
            styler->Sheets(i)->BeginChange();
    }
}

void TXLStyle::EndChanges()
{
    if (TXLStyler* styler = GetStyler()) {
        for (int i = 0; i < styler->SheetCount(); ++i)
            styler->Sheets(i)->EndChange();
    }
}

void TXLStyle::ReadData(QIODevice& stream)
{
    TXLProStyle::ReadData(stream);
    SetAlias(ReadString(stream));
}

void TXLStyle::WriteData(QIODevice& stream)
{
    TXLProStyle::WriteData(stream);
    WriteString(stream, m_alias);
}

ql::AnsiString TXLStyle::NamePath() const
{
    const TXLStyler* styler = GetStyler();
    const ql::AnsiString name = styler ? ql::toAnsi(styler->objectName()) : ql::AnsiString();
    return name + ".Styles[" + std::to_string(Index()) + "]";
}

// ---- TXLStyler ----

TXLStyler::TXLStyler(QObject* parent)
    : QObject(parent)
{
}

TXLStyler::~TXLStyler()
{
    // TXLSheet instances are detached through SetStyler(nullptr); any other sheet is only taken
    // off the list here.
    while (!m_sheets.empty()) {
        TXLCustomSheet* sheet = m_sheets.back();
        if (auto* s = qobject_cast<TXLSheet*>(sheet))
            s->SetStyler(nullptr);
        else
            RemoveSheet(sheet);
    }
    // Each TXLStyle destructor erases its style from m_styles, so deleting the last one repeatedly
    // empties the list.
    while (!m_styles.empty())
        delete m_styles.back();
}

TXLStyle* TXLStyler::Styles(int index) const
{
    return index >= 0 && index < StyleCount() ? m_styles[size_t(index)] : nullptr;
}

TXLCustomSheet* TXLStyler::Sheets(int index) const
{
    return index >= 0 && index < SheetCount() ? m_sheets[size_t(index)] : nullptr;
}

int TXLStyler::IndexOfStyle(const TXLStyle* style) const
{
    for (size_t i = 0; i < m_styles.size(); ++i) {
        if (m_styles[i] == style)
            return int(i);
    }
    return -1;
}

TXLStyle* TXLStyler::FindStyle(const ql::AnsiString& alias) const
{
    for (TXLStyle* s : m_styles) {
        if (s->GetAlias() == alias)
            return s;
    }
    return nullptr;
}

void TXLStyler::Change()
{
    if (OnChange)
        OnChange(this);
    SetModified(true);
}

void TXLStyler::SetModified(bool value)
{
    if (value == m_modified)
        return;
    m_modified = value;
    if (OnModified)
        OnModified(this);
}

void TXLStyler::RemoveStyle(TXLStyle* style)
{
    std::erase(m_styles, style);
}

void TXLStyler::AddSheet(TXLCustomSheet* sheet)
{
    // Adding a sheet that is already listed keeps a single entry.
    if (std::find(m_sheets.begin(), m_sheets.end(), sheet) == m_sheets.end())
        m_sheets.push_back(sheet);
}

void TXLStyler::RemoveSheet(TXLCustomSheet* sheet)
{
    std::erase(m_sheets, sheet);
}

void TXLStyler::WriteStyles(QIODevice& stream)
{
    WriteInteger(stream, int32_t(m_styles.size()));
    for (TXLStyle* s : m_styles)
        s->WriteData(stream);
    // Writing the styles counts as saving, so the modified flag is cleared.
    SetModified(false);
}

void TXLStyler::ReadStyles(QIODevice& stream)
{
    try {
        const int32_t count = ReadInteger(stream);
        // A style takes at least its groups, twelve items and an alias length.
        if (count < 0)
            RaiseGridError("Invalid style count");
        // The product is taken in qint64 so that a large count cannot overflow; e.g. a count of
        // 1000 needs 54000 bytes left, else it raises before any style is created.
        CheckStreamHolds(stream, qint64(count) * 54);
        for (int32_t i = 0; i < count; ++i) {
            // The constructor appends the style to m_styles, so when a later read fails the styles
            // built so far, including this one, stay in the styler.
            auto* style = new TXLStyle(this);
            // ReadData sets the alias through SetAlias, so a stream with two equal aliases raises
            // here.
            style->ReadData(stream);
        }
    } catch (...) {
        // The flag is cleared on failure too, before the exception goes on.
        SetModified(false);
        throw;
    }
    SetModified(false);
}

} // namespace ql
