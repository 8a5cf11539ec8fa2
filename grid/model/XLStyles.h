#pragma once
// Styles: property sets that keep their twelve items in an array of their own. Every sheet
// owns two base styles (client and title) that hold every group and are where a cell's
// inherited properties finally come from; named styles live in a styler that sheets share.
#include "XLCells.h"

#include <QIODevice>
#include <QObject>
#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace ql {

class TXLCustomSheet;
class TXLStyler;

class TXLProStyle : public TXLPersistent {
    Q_GADGET
public:
    explicit TXLProStyle(void* owner);
    const QMetaObject* metaObject() const override { return &staticMetaObject; }

    // Styles have no style of their own.
    TXLPersistent* GetBasedOn() override { return nullptr; }
    void SetBasedOn(TXLPersistent*) override { }
    TXLCellClass GetCellClass() override { return m_cellClass; }
    void SetCellClass(TXLCellClass cellClass) override;
    using TXLPersistent::GetItem;
    int32_t GetItem(int item, bool& uniform) override;
    void SetItem(int item, int32_t value) override;
    void ReadData(QIODevice& stream) override;
    void WriteData(QIODevice& stream) override;
    bool IsStyle() const override { return true; }

    // The raw item as GetItem reads it, without the call through the property set.
    int32_t ItemDirect(int item) const { return unsigned(item) < unsigned(XLItemCount) ? m_items[size_t(item)] : 0; }

protected:
    void SetItemDirect(int item, int32_t value) { m_items[size_t(item)] = value; }

private:
    std::array<int32_t, XLItemCount> m_items {};
    TXLCellClass m_cellClass = nullptr;
};

class TXLBaseStyle : public TXLProStyle {
    Q_GADGET
    Q_PROPERTY(int ErrorColor READ GetErrorColor WRITE SetErrorColor)
    Q_PROPERTY(int LinesColor READ GetLinesColor WRITE SetLinesColor)
public:
    TXLBaseStyle(TXLCustomSheet* sheet, bool client);
    const QMetaObject* metaObject() const override { return &staticMetaObject; }

    TXLCustomSheet* GetSheet() const { return static_cast<TXLCustomSheet*>(GetOwner()); }
    bool IsClient() const { return m_client; }

    void SetItem(int item, int32_t value) override;
    void Changed(TXLProp group, int mask) override;
    void ReadData(QIODevice& stream) override;
    void WriteData(QIODevice& stream) override;
    void BeginChanges() override;
    void EndChanges() override;

    TColor GetErrorColor() const { return m_errorColor; }
    void SetErrorColor(TColor value);
    TColor GetLinesColor() const { return m_linesColor; }
    void SetLinesColor(TColor value);

    ql::AnsiString NamePath() const;

private:
    void RepaintSections();

    TColor m_errorColor;
    TColor m_linesColor;
    bool m_client;
};

class TXLStyle : public TXLProStyle {
    Q_GADGET
    Q_PROPERTY(QString Alias READ AliasText WRITE SetAliasText)
public:
    // Appended to the styler's list when a styler is given.
    explicit TXLStyle(TXLStyler* styler);
    ~TXLStyle() override;
    const QMetaObject* metaObject() const override { return &staticMetaObject; }

    TXLStyler* GetStyler() const { return static_cast<TXLStyler*>(GetOwner()); }
    const ql::AnsiString& GetAlias() const { return m_alias; }
    // Raises EXLGridError when another style of the styler has this alias.
    void SetAlias(const ql::AnsiString& value);
    // The position in the styler's list; -1 without a styler.
    int Index() const;

    void Changed(TXLProp group, int mask) override;
    void ReadData(QIODevice& stream) override;
    void WriteData(QIODevice& stream) override;
    void BeginChanges() override;
    void EndChanges() override;

    ql::AnsiString NamePath() const;
    QString AliasText() const { return ql::fromAnsi(m_alias); }
    void SetAliasText(const QString& value) { SetAlias(ql::toAnsi(value)); }

private:
    ql::AnsiString m_alias;
};

class TXLStyler : public QObject {
    Q_OBJECT
    Q_PROPERTY(int StyleCount READ StyleCount)
    Q_PROPERTY(int SheetCount READ SheetCount)
public:
    explicit TXLStyler(QObject* parent = nullptr);
    ~TXLStyler() override;

    int StyleCount() const { return int(m_styles.size()); }
    TXLStyle* Styles(int index) const;
    int SheetCount() const { return int(m_sheets.size()); }
    TXLCustomSheet* Sheets(int index) const;
    int IndexOfStyle(const TXLStyle* style) const;
    // Exact comparison; none when no style has the alias.
    TXLStyle* FindStyle(const ql::AnsiString& alias) const;

    // Raises OnChange, then marks the styler modified.
    void Change();
    bool Modified() const { return m_modified; }
    void SetModified(bool value);

    // The binary property "Styles": only written when there are styles.
    bool HasStylesData() const { return !m_styles.empty(); }
    void WriteStyles(QIODevice& stream);
    void ReadStyles(QIODevice& stream);

    std::function<void(QObject* sender)> OnModified;
    std::function<void(QObject* sender)> OnChange;

private:
    friend class TXLStyle;
    friend class TXLSheet;
    friend class TXLCustomSheet;
    void AddStyle(TXLStyle* style) { m_styles.push_back(style); }
    void RemoveStyle(TXLStyle* style);
    void AddSheet(TXLCustomSheet* sheet);
    void RemoveSheet(TXLCustomSheet* sheet);

    std::vector<TXLCustomSheet*> m_sheets;
    std::vector<TXLStyle*> m_styles;
    bool m_modified = false;
};

} // namespace ql
