#pragma once

#include "platform/types/Exception.h"

#include <QString>
#include <vector>

// An edit mask in the product's syntax: up to three fields separated by ";"
//
//     "00000\-000;1;_"     postal code: five digits, a hyphen, three digits;
//                          1 = the literals are part of the stored value;
//                          "_" stands for a position not typed yet.
//
// Mask characters: 0 digit, 9 optional digit, # optional digit or sign,
// L letter, l optional letter, A letter or digit, a optional letter or digit,
// C any character, c optional any character; > upper-cases and < lower-cases
// what follows (<> stops both); \ makes the next character a literal; "_"
// is a blank literal; ! is accepted and ignored; every other character is a
// literal. The second field is 0 (store only the typed characters) or 1 (the
// default: store the literals too); the third is the blank character
// (default "_").
//
// The mask is only a description: edits (platform/ui) and dataset fields
// (Field::EditMask) apply it. An empty mask masks nothing.
class EditMask
{
public:
    EditMask() = default;
    explicit EditMask(const QString &mask);

    bool IsEmpty() const { return posicoes_.empty(); }
    const QString &Mask() const { return mask_; }
    bool SaveLiterals() const { return saveLiterals_; }
    QChar Blank() const { return blank_; }

    // The same mask in the syntax of Qt's line edits (QLineEdit::setInputMask),
    // with the same blank character.
    QString QtInputMask() const;

    // What an edit shows for a stored value: every position of the mask, the
    // value's characters in their places and the blank character where the
    // value has none. A literal the value carries is matched to its place; a
    // character a position cannot take is left out, as the edit would refuse it.
    QString EditText(const QString &value) const;

    // The value to store for what an edit shows: the typed characters (with
    // the literals when the mask keeps them), upper- or lower-cased as the
    // mask says. A text whose positions are all blank gives an empty value;
    // a required position left blank is an EditMaskError.
    QString Value(const QString &editText) const;

    // True when every required position of the edit's text is filled.
    bool Complete(const QString &editText) const;

private:
    enum class Tipo { Literal, Digito, DigitoSinal, Letra, LetraDigito, Qualquer };
    enum class Caixa { Normal, Alta, Baixa };
    struct Posicao {
        Tipo tipo;
        QChar literal;
        bool obrigatoria = false;
        Caixa caixa = Caixa::Normal;
    };
    bool aceita(const Posicao &p, QChar c) const;

    QString mask_;
    std::vector<Posicao> posicoes_;
    bool saveLiterals_ = true;
    QChar blank_ = QLatin1Char('_');
};

// A required position of a masked edit left blank.
class EditMaskError : public Exception
{
public:
    using Exception::Exception;
};

// The value shown through a mask (the literals in place, blanks as spaces),
// as list grids and reports show a masked field.
QString FormatMaskText(const QString &Mask, const QString &Value);
