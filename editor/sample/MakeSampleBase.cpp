// Writes the sample base that the run command opens: three tables with titles, fonts, colours,
// borders, a merged heading, numbers, a boolean and a hyperlink. Written by our own base
// writer, so the sample always matches the format the editor reads.
//
//   kelmo_sample OUT.mb
#include "TableFunc.h"

#include <QCoreApplication>
#include <QString>

#include <cstdio>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

using namespace ql;

namespace {

constexpr int32_t White = 0xFFFFFF;
constexpr int32_t Black = 0x000000;
// Colours are stored as 0x00BBGGRR.
constexpr int32_t PaleBlue = 0xF7E6D2;
constexpr int32_t Navy = 0x800000;
constexpr int32_t PaleYellow = 0xCCFFFF;
constexpr int32_t Grey = 0x808080;

struct Style {
    int32_t Background = White;
    int32_t FontColor = Black;
    uint8_t FontStyle = 0; // 1 bold, 2 italic, 4 underline
    int32_t FontSize = 10;
    uint8_t HorzAlign = 0; // 0 left, 1 right, 2 centre
    bool Boxed = true;
};

// Windows-1251 bytes of UTF-8 source text.
AnsiString A(const char* utf8)
{
    return toAnsi(QString::fromUtf8(utf8));
}

class TableWriter {
public:
    TableWriter(TArrayList& base, int slot, const char* name, int cols, int rows)
        : m_base(base)
        , m_slot(slot)
    {
        TTableObj& t = base.Tables[size_t(slot)];
        t.Name = A(name);
        t.ColCount = cols;
        t.RowCount = rows;
        t.CellCount = cols * rows;
        t.HasTitles = 1;
        t.ColTitles.assign(size_t(cols) + 1, AnsiString());
        t.RowTitles.assign(size_t(rows), AnsiString());
        for (int r = 0; r < rows; ++r)
            t.RowTitles[size_t(r)] = std::to_string(r + 1);
        base.Lists[size_t(slot)] = std::make_shared<TCellList>();
        for (int i = 0; i < cols * rows; ++i)
            PutCell(base.Lists[size_t(slot)], i, "", true, true, plainObject());
    }

    void Titles(std::initializer_list<const char*> titles)
    {
        TTableObj& t = m_base.Tables[size_t(m_slot)];
        size_t k = 1;
        for (const char* title : titles)
            t.ColTitles[k++] = A(title);
    }

    // With titles, element 0 is the title column; the last data column keeps the default.
    void Widths(std::initializer_list<int32_t> widths)
    {
        TTableObj& t = m_base.Tables[size_t(m_slot)];
        t.ColWidths.assign(widths);
        t.RowHeights.assign(size_t(t.RowCount), 20);
    }

    void Put(int col, int row, const AnsiString& text, TCellKind kind, const Style& style, int32_t value = 0)
    {
        const TTableObj& t = m_base.Tables[size_t(m_slot)];
        auto obj = plainObject();
        obj->CellKind = kind;
        obj->ItemIndex = value;
        obj->Formating = format(style);
        PutCell(m_base.Lists[size_t(m_slot)], col + row * t.ColCount, text, true, true, std::move(obj));
    }

    void Merge(int col, int row, int cols, int rows)
    {
        const TTableObj& t = m_base.Tables[size_t(m_slot)];
        TGridObj* obj = GetCellObj(m_base.Lists[size_t(m_slot)], col, row, t.ColCount);
        obj->MergeRect = { col, row, col + cols, row + rows };
    }

private:
    static std::unique_ptr<TGridObj> plainObject()
    {
        auto obj = std::make_unique<TGridObj>();
        obj->CellKind = TCellKind::Memo;
        obj->MergeRect = { -1, -1, -1, -1 };
        obj->Formating = format(Style { White, Black, 0, 10, 0, false });
        return obj;
    }

    static std::shared_ptr<TFormating> format(const Style& s)
    {
        auto f = std::make_shared<TFormating>(TFormating::Default());
        f->Color = s.Background;
        f->Fonts.Name = "Arial";
        f->Fonts.Size = s.FontSize;
        f->Fonts.Color = s.FontColor;
        f->Fonts.Style = s.FontStyle;
        f->Fonts.Charset = 204;
        f->HorzAlign = s.HorzAlign;
        f->VertAlign = 2;
        for (int side = 0; side < 4; ++side) {
            f->BorderStyles[size_t(side)] = s.Boxed ? 1 : 0;
            f->BorderColors[size_t(side)] = s.Boxed ? Grey : 0;
        }
        return f;
    }

    TArrayList& m_base;
    int m_slot;
};

void Goods(TArrayList& base)
{
    TableWriter t(base, 0, "Товары", 5, 12);
    t.Titles({ "Наименование", "Цена", "Количество", "Сумма", "В наличии" });
    t.Widths({ 40, 220, 90, 100, 100 });
    const Style heading { Navy, White, 1, 12, 2, true };
    t.Put(0, 0, A("Прайс-лист магазина канцелярских товаров"), TCellKind::Memo, heading);
    t.Merge(0, 0, 5, 1);
    const Style head { PaleBlue, Navy, 1, 10, 2, true };
    const char* heads[] = { "Наименование", "Цена, руб.", "Количество", "Сумма, руб.", "В наличии" };
    for (int c = 0; c < 5; ++c)
        t.Put(c, 1, A(heads[c]), TCellKind::Memo, head);
    struct Item {
        const char* Name;
        int Price;
        int Count;
        bool InStock;
    };
    const Item items[] = { { "Тетрадь в клетку", 25, 400, true }, { "Ручка шариковая", 18, 1200, true },
        { "Карандаш чернографитный", 12, 950, true }, { "Линейка 30 см", 40, 0, false }, { "Ластик", 9, 610, true },
        { "Папка-скоросшиватель", 22, 180, true }, { "Клей-карандаш", 55, 75, true } };
    const Style text {};
    const Style number { White, Black, 0, 10, 1, true };
    int row = 2;
    long total = 0;
    for (const Item& item : items) {
        t.Put(0, row, A(item.Name), TCellKind::Memo, text);
        t.Put(1, row, std::to_string(item.Price), TCellKind::Integer, number, item.Price);
        t.Put(2, row, std::to_string(item.Count), TCellKind::Integer, number, item.Count);
        t.Put(3, row, std::to_string(item.Price * item.Count), TCellKind::Integer, number, item.Price * item.Count);
        t.Put(4, row, item.InStock ? "True" : "False", TCellKind::Boolean, Style { White, Black, 0, 10, 2, true });
        total += long(item.Price) * item.Count;
        ++row;
    }
    const Style sum { PaleYellow, Black, 1, 10, 1, true };
    t.Put(0, row, A("Итого"), TCellKind::Memo, Style { PaleYellow, Black, 1, 10, 0, true });
    t.Put(1, row, "", TCellKind::Memo, sum);
    t.Merge(0, row, 2, 1);
    t.Put(3, row, std::to_string(total), TCellKind::Integer, sum, int32_t(total));
}

void Customers(TArrayList& base)
{
    TableWriter t(base, 1, "Клиенты", 4, 8);
    t.Titles({ "Клиент", "Город", "Телефон", "Сайт" });
    t.Widths({ 40, 200, 130, 130 });
    const Style head { PaleBlue, Navy, 1, 10, 2, true };
    const char* heads[] = { "Клиент", "Город", "Телефон", "Сайт" };
    for (int c = 0; c < 4; ++c)
        t.Put(c, 0, A(heads[c]), TCellKind::Memo, head);
    struct Customer {
        const char* Name;
        const char* City;
        const char* Phone;
    };
    const Customer customers[] = { { "ООО «Школьник»", "Самара", "+7 846 200-11-22" },
        { "ИП Петров А. В.", "Казань", "+7 843 511-02-03" }, { "Библиотека № 5", "Тверь", "+7 482 250-40-50" } };
    int row = 1;
    for (const Customer& c : customers) {
        t.Put(0, row, A(c.Name), TCellKind::Memo, Style {});
        t.Put(1, row, A(c.City), TCellKind::Memo, Style {});
        t.Put(2, row, A(c.Phone), TCellKind::Memo, Style {});
        ++row;
    }
    t.Put(3, 1, "http://example.org", TCellKind::Url, Style { White, 0xFF0000, 4, 10, 0, true });
}

void Notes(TArrayList& base)
{
    TableWriter t(base, 2, "Заметки", 3, 6);
    t.Titles({ "Дата", "Заметка", "Готово" });
    t.Widths({ 40, 110, 360 });
    const Style head { PaleBlue, Navy, 1, 10, 2, true };
    t.Put(0, 0, A("Дата"), TCellKind::Memo, head);
    t.Put(1, 0, A("Заметка"), TCellKind::Memo, head);
    t.Put(2, 0, A("Готово"), TCellKind::Memo, head);
    t.Put(0, 1, "01.09.2024", TCellKind::Memo, Style {});
    t.Put(1, 1, A("Заказать тетради к началу учебного года"), TCellKind::Memo, Style {});
    t.Put(2, 1, "True", TCellKind::Boolean, Style { White, Black, 0, 10, 2, true });
    t.Put(0, 2, "15.09.2024", TCellKind::Memo, Style {});
    t.Put(1, 2, A("Сверить остатки на складе"), TCellKind::Memo, Style { White, Black, 2, 10, 0, true });
    t.Put(2, 2, "False", TCellKind::Boolean, Style { White, Black, 0, 10, 2, true });
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: kelmo_sample OUT.mb\n");
        return 2;
    }
    TArrayList base;
    base.TableCount = 3;
    base.WithFormatting = 1;
    base.StorageMode = TStorageMode::SharedFormats;
    Goods(base);
    Customers(base);
    Notes(base);
    if (!SaveBase(QString::fromLocal8Bit(argv[1]), base, false)) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
