// The modality window's bar-code pages: the slip pages with their field grid,
// the bills-and-taxes pages and the serial bar-code reader.
#include "payables/U_Titulo_Pagar_Detalhe_Modalidade.h"

#include "foundation/LeitorSerial.h"
#include "foundation/U_KAVRO.h"
#include "foundation/forms/Construtores.h"
#include "foundation/forms/U_Controles.h"
#include "payables/CodigoBarrasBoleto.h"
#include "payables/U_Titulo_Pagar_Detalhe.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/serial/SerialPort.h"
#include "platform/types/Exception.h"
#include "platform/ui/Application.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Dialogs.h"

#include <QScopedValueRollback>

using namespace Construtores;

namespace {

// Decodes the accented literals as UTF-8, so captions, messages and SQL aliases such as
// "Descrição" keep their accents.
QString S(const char *t) { return QString::fromUtf8(t); }

// The order is part of the logic: index 0 is the bar code and index 1 the digitable line. The
// handlers test ItemIndex() against these positions and tipoLeiauteClick uses the same text as the
// code edit's caption.
const QStringList ItensTipoLeiaute{S("Código de Barra"), S("Linha Digitável")};
const QString MsgInformeBanco = S("Informe o banco do fornecedor/pagamento para continuar!");
const QString TituloAdvertencia = S(".:: Advertência ::.");
const QString LeitorAtivado = S("Leitor CodBar ativado");
const QString LeitorDesativado = S("Leitor CodBar desativado");
// The light-yellow background of the edits a code is typed in.
const QString FundoInfo = QStringLiteral("background-color: #ffffe1");

// The parameters are bound as text by tipoCodBarExit, hence the casts to numeric before the
// comparison.
const char *const DescricaoTipoCodBar = R"(SELECT DESCRICAO
  FROM KAVRO_FIN.TIPO_CODBAR
 WHERE ID_TIPO_CODBAR = CAST(:id_tipo_codbar AS numeric)
   AND CODIGO_BANCO = CAST(:codigo_banco AS numeric))";

// pesquisaTipoCodBarClick binds codigo_banco in its callback but not wordsearch, which is left to
// the search itself. UPPER on both sides makes the match ignore case.
const char *const PesquisaTipoCodBar = R"(SELECT DESCRICAO AS "Descrição",
       ID_TIPO_CODBAR AS "Código"
  FROM KAVRO_FIN.TIPO_CODBAR
 WHERE CODIGO_BANCO = CAST(:codigo_banco AS numeric)
   AND UPPER(DESCRICAO) LIKE UPPER(:wordsearch))";

const char *const ParametroPerifericos = R"(SELECT *
  FROM KAVRO_PCP.PARAMETRO_BALANCA
 WHERE CODIGO_EMPRESA = :codigo_empresa
   AND ESTACAO = :ESTACAO)";

// Qt reports a widget as visible only when its ancestors are too, so an edit on a hidden page does
// not get the focus. A null widget is accepted and simply refused.
bool podeFocar(QWidget *w) { return w && w->isEnabled() && w->isVisible(); }

void foca(QWidget *w)
{
    if (podeFocar(w))
        w->setFocus();
}

// Decides whether a column travels as a double or as text. Integer types are not in the list, so
// RegistroDaLinha hands them over as text.
bool numero(const Field &f)
{
    const FieldType t = f.DataType();
    return t == FieldType::Float || t == FieldType::Numeric || t == FieldType::Currency;
}

// The modality row as the split and the grid see it.
class RegistroDaLinha : public RegistroCodigoBarra
{
public:
    // Keeps a reference to the dataset, not a copy, so the adapter must not outlive it. The
    // methods here create it on the stack for a single operation.
    explicit RegistroDaLinha(DataSet &Linha) : l_(Linha) {}
    bool Nulo(const QString &Campo) const override { return l_.FieldByName(Campo).IsNull(); }
    bool PontoFlutuante(const QString &Campo) const override { return numero(l_.FieldByName(Campo)); }
    QVariant Valor(const QString &Campo) const override
    {
        const Field &f = l_.FieldByName(Campo);
        return numero(f) ? QVariant(f.AsFloat()) : QVariant(f.AsString());
    }
    // Writes one column of the row: a null value clears it, a double goes in as a number and any
    // other type goes in as text.
    void Grava(const QString &Campo, const QVariant &Valor) override
    {
        Field &f = l_.FieldByName(Campo);
        // Edit is called from Browse alone, so a row that is already being inserted or edited
        // keeps its state and its pending values.
        if (l_.State() == DataSetState::Browse)
            l_.Edit();
        if (Valor.isNull())
            f.Clear();
        else if (Valor.typeId() == QMetaType::Double)
            f.SetAsFloat(Valor.toDouble());
        else
            f.SetAsString(Valor.toString());
    }

private:
    DataSet &l_;
};

// The issue date of the title shown in the detail window (none when null).
QDate emissaoDoTitulo(const TF_Titulo_Pagar_Detalhe *Detalhe)
{
    // A missing detail window, a closed table, an absent column and a null date end alike in an
    // invalid QDate, so callers need no checks of their own before passing it on.
    const DataSet *t = Detalhe ? Detalhe->MainTable : nullptr;
    const Field *f = t && t->Active() ? t->FindField(QStringLiteral("DATA_EMISSAO")) : nullptr;
    return f && !f->IsNull() ? f->AsDateTime().toQDate() : QDate();
}

// The light starts gray. mostraLeitor later finds it by its name and recolours it, so the name
// must match the page table's Led entry.
Label *luz(QWidget *Pai, const char *Nome)
{
    auto *l = new Label(Pai, QString::fromLatin1(Nome), QStringLiteral("●"));
    l->setStyleSheet(QStringLiteral("color: gray"));
    return l;
}

} // namespace

// --- Building -------------------------------------------------------------------------------------

int TF_Titulo_Pagar_Detalhe_Modalidade::bancoDaLinha() const
{
    // Zero stands for "no bank": the result for a closed table as well as for a blank or
    // non-numeric column.
    if (!MainTable || !MainTable->Active())
        return 0;
    bool ok = false;
    // Going through double accepts a number printed with decimals: "237.00" gives 237, where a
    // direct integer conversion would fail. Blank text leaves ok false and the result is 0.
    const int banco = MainTable->FieldByName(QStringLiteral("CODIGO_BANCO_MODALIDADE")).AsString().trimmed().toDouble(&ok);
    return ok ? banco : 0;
}

bool TF_Titulo_Pagar_Detalhe_Modalidade::cnab240() const
{
    return leiaute_pagfor.trimmed() == QLatin1String("CNAB 240");
}

const PaginaBoleto *TF_Titulo_Pagar_Detalhe_Modalidade::paginaBoleto() const
{
    // The handlers compare this pointer with the page they were built for, so the lookup must
    // return the table's own entry and not a copy.
    const PaginaBoleto *p = PaginaBoletoDoBanco(bancoDaLinha(), cnab240());
    // A bank whose collection page is not built has no slip page yet.
    return p && componente(p->CodigoBarra) ? p : nullptr;
}

const PaginaContasTributos *TF_Titulo_Pagar_Detalhe_Modalidade::paginaContas() const
{
    const int banco = bancoDaLinha();
    // Bank 237 has a bills-and-taxes page under CNAB 240 alone. With another layout the null
    // result makes the page's handlers return early.
    if (banco == 237 && !cnab240())
        return nullptr;
    const PaginaContasTributos *c = PaginaContasTributosDoBanco(banco);
    return c && componente(c->CodigoBarra) ? c : nullptr;
}

// Builds one slip page from its table entry. The handlers capture B by reference, so the entry
// must live as long as the page; tipo comes from the caller and is only placed and wired here.
void TF_Titulo_Pagar_Detalhe_Modalidade::montaBoleto(Panel *Pagina, const PaginaBoleto &B, DBEdit *tipo)
{
    auto *pesquisaTipo = new SpeedButton(Pagina, QString::fromLatin1(B.PesquisaTipo), QStringLiteral("..."),
                                         S("Pesquisa Tipo Código de Barras"));
    auto *rotuloTipo = new Label(Pagina, QString::fromLatin1(B.RotuloTipo), QString());
    Pagina->AddRow(S("Tipo Cód. Barras"), Linha(Pagina, {tipo, pesquisaTipo, rotuloTipo}));

    auto *radio = new RadioGroup(Pagina, QString::fromLatin1(B.TipoLeiaute), S(" Tipo Lay-Out "), ItensTipoLeiaute);
    // The first choice is set before OnClick is attached further down, so building the page cannot
    // run tipoLeiauteClick on a half-built page.
    radio->SetItemIndex(0);
    Pagina->AddRow(radio);
    auto *rotulo = new Label(Pagina, QString::fromLatin1(B.RotuloCodigo), ItensTipoLeiaute[0]);
    auto *codigo = new Edit(Pagina, QString::fromLatin1(B.CodigoBarra));
    // A bank slip's digitable line has 47 digits and its bar code 44, so both fit as bare digits.
    // A line typed with dots and spaces would be cut off.
    codigo->setMaxLength(47);
    codigo->setStyleSheet(FundoInfo);
    auto *limpa = new SpeedButton(Pagina, QString::fromLatin1(B.Limpa), QStringLiteral("X"), S("Limpa Código de Barras"));
    auto *led = luz(Pagina, B.Led);
    auto *rotuloLed = new Label(Pagina, QString::fromLatin1(B.RotuloLed), S(B.LegendaLed));
    Pagina->AddRow(rotulo);
    Pagina->AddRow(Linha(Pagina, {codigo, limpa, led, rotuloLed}));

    // The grid shows Q_Grid, which MontaGridCampoBoleto fills. The description is read-only, while
    // edits in the value column go back to the row through SetaValorCampoBoleto.
    auto *grade = new DBGrid(Pagina, QString::fromLatin1(B.Grade), Q_Grid);
    grade->AddColumn(QStringLiteral("DESCRICAO_CAMPO"), S("Campo"), 220)->ReadOnly = true;
    grade->AddColumn(QStringLiteral("VALOR_CAMPO"), S("Valor"), 260);
    grade->setMinimumHeight(5 * 24 + 28);
    Pagina->AddRow(grade);

    codigo->OnExit = [this, &B](QObject *) { codigoBoletoExit(B); };
    radio->OnClick = [this, &B](QObject *) { tipoLeiauteClick(B); };
    tipo->OnExit = [this, &B](QObject *) { tipoCodBarExit(B); };
    pesquisaTipo->OnClick = [this, &B](QObject *) { pesquisaTipoCodBarClick(B); };
    // F3 in the type edit searches (the Sicoob page's type edit takes no keys).
    if (B.Banco != 756)
        LigaTeclaF3(tipo, pesquisaTipo);
    // Empties the edit and nothing else. Values already split into the row stay, because the exit
    // and Enter handlers do not split an empty text.
    limpa->OnClick = [codigo](QObject *) {
        codigo->clear();
        foca(codigo);
    };
}

void TF_Titulo_Pagar_Detalhe_Modalidade::montaContasTributos(Panel *Pagina, const PaginaContasTributos &C)
{
    auto *radio = new RadioGroup(Pagina, QString::fromLatin1(C.TipoLeiaute), S(" Tipo Lay-Out "), ItensTipoLeiaute);
    radio->SetItemIndex(0);
    Pagina->AddRow(radio);
    auto *codigo = new DBEdit(Pagina, QString::fromLatin1(C.CodigoBarra), nullptr, QStringLiteral("CODIGO_BARRA_BOLETO"));
    codigo->setStyleSheet(FundoInfo);
    auto *limpaCodigo = new SpeedButton(Pagina, QString::fromLatin1(C.LimpaCodigo), QStringLiteral("X"),
                                        S("Limpa Código de Barras"));
    QList<QWidget *> linhaLeitor{codigo, limpaCodigo};
    // Led may be null for a page without a light; mostraLeitor makes the same test before it
    // touches the page.
    if (C.Led)
        linhaLeitor << luz(Pagina, C.Led);
    linhaLeitor << new Label(Pagina, QString::fromLatin1(C.RotuloLed), S("Leitor CodBar"));
    Pagina->AddRow(S("Código de Barra"), Linha(Pagina, linhaLeitor));
    QList<QWidget *> blocos;
    for (int i = 0; i < 4; ++i) {
        // The edits bind to numbered columns: i = 0 gives LINHA_DIGITAVEL_BLOCO1 and i = 3 gives
        // LINHA_DIGITAVEL_BLOCO4.
        auto *b = new DBEdit(Pagina, QString::fromLatin1(C.Blocos[i]), nullptr,
                             QStringLiteral("LINHA_DIGITAVEL_BLOCO%1").arg(i + 1));
        // A collection bill's digitable line has four blocks of 11 digits plus a check digit, so 4
        // x 12 = 48 typed digits stand for a 44-digit bar code.
        b->setMaxLength(12);
        b->setStyleSheet(FundoInfo);
        // The edit pointer is captured by value, so each handler keeps its own block after the
        // loop moves on.
        b->OnExit = [this, &C, b](QObject *) { blocoContasExit(C, b); };
        blocos << b;
    }
    auto *limpaLinha = new SpeedButton(Pagina, QString::fromLatin1(C.LimpaLinha), QStringLiteral("X"),
                                       S("Limpa Linha Digitável"));
    Pagina->AddRow(S("Linha Digitável"), Linha(Pagina, blocos + QList<QWidget *>{limpaLinha}));
    Campo<DBDateEdit>(Pagina, QString::fromLatin1(C.Vencimento), S("Data Vencimento"), S("DATA_VENCIMENTO_BOLETO"));
    Campo<DBDateEdit>(Pagina, QString::fromLatin1(C.Pagamento), S("Data Pagamento"), S("DATA_PAGAMENTO_BOLETO"));
    Campo<DBCurrencyEdit>(Pagina, QString::fromLatin1(C.Valor), S("Valor"), S("VALOR"));

    codigo->OnExit = [this, &C](QObject *) { codigoContasExit(C); };
    // Turns the choice into the letter the layout method expects: index 0 becomes "B" (bar code),
    // anything else "L" (digitable line).
    radio->OnClick = [this](QObject *s) {
        SetaLayoutCtaTriComCodigoBarra(static_cast<RadioGroup *>(s)->ItemIndex() != 0 ? QStringLiteral("L")
                                                                                     : QStringLiteral("B"));
    };
    limpaCodigo->OnClick = [this, codigo](QObject *) {
        codigo->clear();
        foca(codigo);
        // The edit is always emptied, but the row's column is cleared only while the row is being
        // edited, so the button does not start an edit by itself.
        if (editando())
            linha().FieldByName(QStringLiteral("CODIGO_BARRA_BOLETO")).Clear();
    };
    // Clears the four block edits and the stored whole line. The bar code and the values taken
    // from it are left as they are.
    limpaLinha->OnClick = [this, blocos](QObject *) {
        for (QWidget *b : blocos)
            static_cast<DBEdit *>(b)->clear();
        if (editando())
            linha().FieldByName(QStringLiteral("LINHA_DIGITAVEL_BOLETO")).Clear();
    };
}

// --- Slips: split, grid, write-back ----------------------------------------------------------

void TF_Titulo_Pagar_Detalhe_Modalidade::SetarCodBarraBoleto()
{
    const PaginaBoleto *p = paginaBoleto();
    if (!p)
        return;
    const QString texto = componente<Edit>(p->CodigoBarra)->text();
    // A lone "!" counts as no code, here and in codigoBoletoEnter, so neither value reaches the
    // split.
    if (texto.isEmpty() || texto == QLatin1String("!"))
        return;
    try {
        const Field &tipo = linha().FieldByName(QStringLiteral("ID_TIPO_CODBAR"));
        // The pieces depend on both the code type and the chosen layout: the same type is cut
        // differently for a bar code and for a digitable line. A null type is looked up as 0.
        const std::vector<PecaLeiaute> pecas =
            PecasDoTipoCodBar(tipo.IsNull() ? 0 : tipo.AsFloat(), componente<RadioGroup>(p->TipoLeiaute)->ItemIndex());
        RegistroDaLinha registro(linha());
        // The split writes the pieces straight into the row through the adapter, which may put the
        // row in edit. The returned text is the error to show; empty means it worked.
        const QString falta = DivideCodigoBoleto(texto, pecas, registro);
        if (!falta.isEmpty()) {
            Dialogs::MessageDlg(falta, MsgDlgType::Error, mbOK);
            throw Abort();
        }
    } catch (...) {
        // The grid is rebuilt on failure too, so it shows what the row now holds. The rethrow then
        // lets Abort stop the exit or key press that started the split.
        MontaGridCampoBoleto();
        throw;
    }
    MontaGridCampoBoleto();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::MontaGridCampoBoleto()
{
    const PaginaBoleto *p = paginaBoleto();
    if (!p)
        return;
    const Field &tipo = linha().FieldByName(QStringLiteral("ID_TIPO_CODBAR"));
    // Without a type the method leaves before closing Q_Grid, so the grid keeps whatever it was
    // showing.
    if (tipo.IsNull())
        return;
    const std::vector<PecaLeiaute> campos =
        CamposDoTipoCodBar(tipo.AsFloat(), componente<RadioGroup>(p->TipoLeiaute)->ItemIndex());
    // Closing comes before the empty test, so a type with no fields leaves the grid closed, and
    // SetaValorCampoBoleto then has nothing to write.
    Q_Grid->Close();
    if (campos.empty())
        return;
    // The grid holds the values themselves: nothing typed or read becomes
    // part of a statement.
    const QScopedValueRollback<bool> montando(montandoGrade_, true);
    Q_Grid->Open();
    RegistroDaLinha registro(linha());
    for (const PecaLeiaute &c : campos) {
        Q_Grid->Append();
        Q_Grid->FieldByName(QStringLiteral("DESCRICAO_CAMPO")).SetAsString(c.Descricao);
        Q_Grid->FieldByName(QStringLiteral("VALOR_CAMPO")).SetAsString(TextoCampoGrade(registro, c.NomeCampo));
        // This column is not displayed. It tells SetaValorCampoBoleto which column of the row the
        // line's value belongs to.
        Q_Grid->FieldByName(QStringLiteral("NOME_CAMPO")).SetAsString(c.NomeCampo);
        Q_Grid->Post();
    }
    Q_Grid->First();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::SetaValorCampoBoleto(bool todosCampos)
{
    if (montandoGrade_ || !editando() || !Q_Grid->Active() || Q_Grid->IsEmpty())
        return;
    const auto escreveAtual = [this] {
        const QString campo = Q_Grid->FieldByName(QStringLiteral("NOME_CAMPO")).AsString();
        if (campo.isEmpty())
            return;
        Field &f = linha().FieldByName(campo);
        const QString valor = Q_Grid->FieldByName(QStringLiteral("VALOR_CAMPO")).AsString();
        RegistroDaLinha registro(linha());
        // A value the grid shows as the row holds it is not written again (a
        // number keeps its decimals beyond the grid's); an empty column takes
        // what the grid shows for it, a blank or 0.
        if (f.IsNull() || valor != TextoCampoGrade(registro, campo))
            f.SetAsString(valor);
    };
    if (!todosCampos) {
        escreveAtual();
        return;
    }
    // Posts a value still being typed in the grid before the cursor moves, so the loop below reads
    // it with the others. The loop leaves the cursor at the end.
    if (Q_Grid->State() != DataSetState::Browse)
        Q_Grid->Post();
    for (Q_Grid->First(); !Q_Grid->Eof(); Q_Grid->Next())
        escreveAtual();
}

double TF_Titulo_Pagar_Detalhe_Modalidade::RetornaTipoCodBarPadrao(double Banco)
{
    // Finds the bank's default code type. When several are marked as default the lowest ID wins;
    // when none is, the result is 0.
    Query q(QStringLiteral("Data_Base"));
    q.SQL.SetText(S(R"(SELECT ID_TIPO_CODBAR
  FROM KAVRO_FIN.TIPO_CODBAR
 WHERE CODIGO_BANCO = :banco
   AND CODIGO_BARRA_PADRAO = 1
 ORDER BY ID_TIPO_CODBAR
 LIMIT 1)"));
    q.ParamByName(QStringLiteral("banco")).SetAsFloat(Banco);
    q.Open();
    return q.IsEmpty() ? 0 : q.Fields(0).AsFloat();
}

// --- Slips: the page's handlers -------------------------------------------------------------

void TF_Titulo_Pagar_Detalhe_Modalidade::exigeBancoFornecedor(const MembroCobranca &M)
{
    // Does not return to its caller: after the warning and the focus change it throws Abort. The
    // callers rely on this and go on as if a bank were present.
    Dialogs::MessageBox(MsgInformeBanco, TituloAdvertencia, MsgDlgType::Warning, mbOK);
    foca(componente(M.Editor));
    throw Abort();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::codigoBoletoExit(const PaginaBoleto &B)
{
    // An exit from a page that is not the one for the row's current bank and layout is ignored, so
    // a leftover page cannot alter the row.
    if (!MainTable || paginaBoleto() != &B)
        return;
    auto *codigo = componente<Edit>(B.CodigoBarra);
    const QString texto = codigo->text();
    // The result is dereferenced without a test, so every slip page needs a matching entry for its
    // bank and layout.
    const MembroCobranca &m = *MembroCobrancaDoBanco(B.Banco, B.Cnab240);
    // These pages want the bank before a code is accepted. An empty code passes, so the user can
    // still leave the edit to fill in the bank.
    if (B.VarianteB && !texto.trimmed().isEmpty() && componente<QLineEdit>(m.Editor)->text().trimmed().isEmpty())
        exigeBancoFornecedor(m);
    const bool linhaDigitavel = componente<RadioGroup>(B.TipoLeiaute)->ItemIndex() == 1;
    const QString forma = linha().FieldByName(QStringLiteral("MODALIDADE_PAGAMENTO")).AsString();
    // The code is checked only for the payment forms FormaValidada accepts for this page. An error
    // returns the focus to the edit and aborts before anything is stored or split.
    if (FormaValidada(B, forma) && !texto.isEmpty()) {
        const QString erro = ChecaCodigoBoleto(texto, linhaDigitavel);
        if (!erro.isEmpty()) {
            Dialogs::MessageDlg(erro, MsgDlgType::Error, mbOK);
            foca(codigo);
            throw Abort();
        }
        // For bank 33 the row stores the bar-code form whichever layout was typed: a digitable
        // line is converted first, a bar code is stored as it is.
        if (B.Banco == 33 && editando())
            linha().FieldByName(QStringLiteral("CODIGO_BARRA_BOLETO"))
                .SetAsString(linhaDigitavel ? ConverteLinhaDigitavelCodigoBarra(texto) : texto);
    }
    // Leaving the edit splits a digitable line only. A bar code is split when Enter is pressed,
    // through FormKeyDown.
    if (linhaDigitavel)
        SetarCodBarraBoleto();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::FormKeyDown(QObject *Sender, int &Key, Qt::KeyboardModifiers Shift)
{
    // The base handler receives Key by reference and runs first, so if it changes the key the
    // Enter test below no longer matches.
    TF_DetailGrid2::FormKeyDown(Sender, Key, Shift);
    // Enter in a slip's code edit splits it, before the window's Enter rule
    // moves on to the next field.
    if (Key != Qt::Key_Return && Key != Qt::Key_Enter)
        return;
    QWidget *alvo = KeyTarget();
    // The test on alvo matters because componente can return null for a page that was not built;
    // with no focused target, null would equal null and the wrong page would be handled.
    for (const PaginaBoleto &p : PaginasBoleto())
        if (alvo && alvo == componente(p.CodigoBarra))
            codigoBoletoEnter(p);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::codigoBoletoEnter(const PaginaBoleto &B)
{
    QString texto = componente<Edit>(B.CodigoBarra)->text();
    // The trim makes a code of blanks count as empty for this bank. It affects this test alone,
    // since SetarCodBarraBoleto reads the edit again.
    if (B.Banco == 745)
        texto = texto.trimmed();
    if (!texto.isEmpty() && texto != QLatin1String("!") && paginaBoleto() == &B)
        SetarCodBarraBoleto();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::tipoLeiauteClick(const PaginaBoleto &B)
{
    // value() gives an empty caption when no choice is selected, where indexing with -1 would be
    // invalid. The caption changes even if the page is not the current one.
    componente<Label>(B.RotuloCodigo)->setText(ItensTipoLeiaute.value(componente<RadioGroup>(B.TipoLeiaute)->ItemIndex()));
    if (!MainTable || paginaBoleto() != &B)
        return;
    // The file-transfer page runs the bank's exit, which ends in the type's.
    const MembroCobranca &m = *MembroCobrancaDoBanco(B.Banco, B.Cnab240);
    if (B.Banco == 237 && !B.Cnab240 && !linha().FieldByName(QStringLiteral("CODIGO_BANCO_FORNECEDOR")).IsNull()) {
        BancoCobrancaExit(componente(m.Editor));
        return;
    }
    MontaGridCampoBoleto();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::tipoCodBarExit(const PaginaBoleto &B)
{
    if (!MainTable || paginaBoleto() != &B)
        return;
    const MembroCobranca &m = *MembroCobrancaDoBanco(B.Banco, B.Cnab240);
    const QString banco = linha().FieldByName(QStringLiteral("CODIGO_BANCO_FORNECEDOR")).AsString();
    if (banco.trimmed().isEmpty())
        exigeBancoFornecedor(m);
    auto *rotulo = componente<Label>(B.RotuloTipo);
    try {
        Query q(QStringLiteral("Data_Base"));
        q.SQL.SetText(S(DescricaoTipoCodBar));
        q.ParamByName(QStringLiteral("id_tipo_codbar")).SetAsString(linha().FieldByName(QStringLiteral("ID_TIPO_CODBAR")).AsString());
        q.ParamByName(QStringLiteral("codigo_banco")).SetAsString(banco.trimmed());
        q.Open();
        // An unknown type for this bank clears the description instead of leaving the previous one
        // on screen.
        rotulo->setText(q.IsEmpty() ? QString() : q.Fields(0).AsString());
    } catch (const Exception &) {
        // The description is only informative on the other pages: a failed query is swallowed
        // there, the label keeps its text and the grid is still rebuilt.
        if (B.VarianteB)
            throw;
    }
    MontaGridCampoBoleto();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::pesquisaTipoCodBarClick(const PaginaBoleto &B)
{
    const MembroCobranca &m = *MembroCobrancaDoBanco(B.Banco, B.Cnab240);
    foca(componente(m.Tipo));
    if (!MainTable)
        return;
    const QString banco = linha().FieldByName(QStringLiteral("CODIGO_BANCO_FORNECEDOR")).AsString().trimmed();
    // Unlike tipoCodBarExit, a missing bank shows no message here: the focus goes to the bank's
    // edit and the search is abandoned.
    if (banco.isEmpty()) {
        foca(componente(m.Editor));
        throw Abort();
    }
    const Variant tipo = pesquisa(componente(m.Tipo), S(PesquisaTipoCodBar), 2, true, [&](Query &q) {
        q.ParamByName(QStringLiteral("codigo_banco")).SetAsString(banco);
    });
    if (tipo.isNull())
        return;
    if (!editando())
        MainTable->Edit();
    linha().FieldByName(QStringLiteral("ID_TIPO_CODBAR")).SetValue(tipo);
    // Setting the field from code does not leave the type edit, so its exit handler is called by
    // hand to refresh the description and the grid.
    tipoCodBarExit(B);
}

// --- Bills and taxes -------------------------------------------------------------------------

void TF_Titulo_Pagar_Detalhe_Modalidade::SetaLayoutCtaTriComCodigoBarra(const QString &Tipo)
{
    const PaginaContasTributos *c = paginaContas();
    if (!c)
        return;
    // Opens one way of typing at a time: "B" enables the bar code and locks the four blocks, any
    // other letter does the reverse.
    const bool codigo = Tipo == QLatin1String("B");
    HabilitaEdicaoCampo(componente(c->CodigoBarra), codigo);
    for (const char *b : c->Blocos)
        HabilitaEdicaoCampo(componente(b), !codigo);
    const QDate emissao = emissaoDoTitulo(Detalhe);
    // The due date can be typed only when the stored bar code carries none. The issue date is
    // passed along for that decision.
    HabilitaEdicaoCampo(componente(c->Vencimento),
                        !CodigoBarraPossuiVencimento(linha().FieldByName(QStringLiteral("CODIGO_BARRA_BOLETO")).AsString(),
                                                     emissao));
    // The amount stays locked in both layouts because codigoContasExit takes it from the code.
    HabilitaEdicaoCampo(componente(c->Valor), false);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::codigoContasExit(const PaginaContasTributos &C)
{
    if (!MainTable || paginaContas() != &C)
        return;
    const QString texto = componente<QLineEdit>(C.CodigoBarra)->text();
    if (texto.isEmpty())
        return;
    const QDate emissao = emissaoDoTitulo(Detalhe);
    TCodBarFEBRABAN c;
    // The code is decoded into a local structure before the row is put in edit, so a rejected code
    // shows its message and leaves the row unchanged.
    const QString erro = PreencheCodBarFEBRABAN(texto, emissao, c);
    if (!erro.isEmpty()) {
        Dialogs::MessageDlg(erro, MsgDlgType::Error, mbOK);
        throw Abort();
    }
    if (!editando())
        MainTable->Edit();
    DataSet &l = linha();
    // A code without a due date leaves the date already in the row, and the last line of this
    // method then opens the edit so it can be typed.
    if (c.DataVencimento.isValid())
        l.FieldByName(QStringLiteral("DATA_VENCIMENTO_BOLETO")).SetAsDateTime(DateTime::fromQDate(c.DataVencimento));
    const QString blocos[] = {c.linhaDigitavelBloco1, c.linhaDigitavelBloco2, c.linhaDigitavelBloco3, c.linhaDigitavelBloco4};
    for (int i = 0; i < 4; ++i)
        l.FieldByName(QStringLiteral("LINHA_DIGITAVEL_BLOCO%1").arg(i + 1)).SetAsString(blocos[i]);
    l.FieldByName(QStringLiteral("LINHA_DIGITAVEL_BOLETO")).SetAsString(c.Linha());
    l.FieldByName(QStringLiteral("VALOR")).SetAsFloat(c.Valor);
    if (C.GravaValorDocumento)
        l.FieldByName(QStringLiteral("VALOR_DOCUMENTO")).SetAsFloat(c.Valor);
    HabilitaEdicaoCampo(componente(C.Vencimento), !c.DataVencimento.isValid());
}

void TF_Titulo_Pagar_Detalhe_Modalidade::blocoContasExit(const PaginaContasTributos &C, QWidget *Bloco)
{
    // The blocks count only in the digitable-line layout (index 1) and only on the page of the
    // row's current bank.
    if (!MainTable || paginaContas() != &C || componente<RadioGroup>(C.TipoLeiaute)->ItemIndex() != 1)
        return;
    const auto texto = [this](const char *nome) { return componente<QLineEdit>(nome)->text(); };
    const QString bloco = static_cast<QLineEdit *>(Bloco)->text();
    if (bloco.isEmpty())
        return;
    // The first block goes along with whichever block was left, because in this standard the
    // line's third digit selects the modulo used for the check digits.
    const ChecagemBloco r = ChecaBlocoLinhaArrecadacao(bloco, texto(C.Blocos[0]));
    if (r.falha != ChecagemBloco::Nenhuma) {
        Dialogs::MessageDlg(r.mensagem, r.aviso ? MsgDlgType::Warning : MsgDlgType::Error, mbOK);
        // The focus normally returns to the block that failed. On pages with FocoNoCodigo a
        // first-block failure goes to the bar code edit, and a check-digit failure goes to the
        // first block.
        QWidget *destino = Bloco;
        if (C.FocoNoCodigo && r.falha == ChecagemBloco::Bloco1)
            destino = componente(C.CodigoBarra);
        else if (C.FocoNoCodigo && r.falha == ChecagemBloco::Digito)
            destino = componente(C.Blocos[0]);
        foca(destino);
        throw Abort();
    }
    // The bar code is put together again each time a block is left. Until the blocks yield a code
    // the result is empty and the row is not touched.
    const QString codigo = CodigoDosBlocosArrecadacao(texto(C.Blocos[0]), texto(C.Blocos[1]), texto(C.Blocos[2]),
                                                      texto(C.Blocos[3]));
    if (codigo.isEmpty())
        return;
    if (!editando())
        MainTable->Edit();
    linha().FieldByName(QStringLiteral("CODIGO_BARRA_BOLETO")).SetAsString(codigo);
    // Fills due date, amount and blocks just as for a read bar code. It reads the bar code edit's
    // text, not the field, so it depends on the bound edit already showing the value set above.
    codigoContasExit(C);
}

// --- The serial bar-code reader ----------------------------------------------------------------

void TF_Titulo_Pagar_Detalhe_Modalidade::ConectaLeitorCodBar()
{
    try {
        // The port is closed first, so the stored settings are applied to a closed port and a
        // repeated call starts afresh.
        ComPortLeitor->Close();
        Q_ParametroPerifericos->Close();
        Q_ParametroPerifericos->ParamByName(QStringLiteral("codigo_empresa")).SetAsInteger(RetornaEmpresa().toInt());
        Q_ParametroPerifericos->ParamByName(QStringLiteral("ESTACAO")).SetAsString(RetornaNomeMaquina().toUpper());
        Q_ParametroPerifericos->Open();
        // A workstation with no stored row for this company has no reader set up: the port stays
        // closed and no message appears.
        if (Q_ParametroPerifericos->IsEmpty())
            return;
        AplicaParametroLeitor(ComPortLeitor->Settings, *Q_ParametroPerifericos);
        // There is no start mark; a carriage return and line feed end a packet, so the reader must
        // send both after the code.
        ComPortLeitor->SetFraming(QByteArray(), QByteArray("\r\n"));
        ComPortLeitor->Open();
    } catch (const std::exception &) {
        Dialogs::MessageDlg(S("Problemas ao abrir conexão com o leitor de CodBar!\rVerifique as suas configurações no "
                              "cadastro de parâmetros ou no botão \"Leitor\" desta Tela!"),
                            MsgDlgType::Error, mbOK);
    }
}

void TF_Titulo_Pagar_Detalhe_Modalidade::B_LeitorClick(QObject *)
{
    // The dialog's choices last until the next showing reads the stored row.
    try {
        ComPortLeitor->Close();
        ComPortLeitor->ShowSetupDialog(this);
        // The port is opened only if the dialog did not leave it connected.
        if (!ComPortLeitor->Connected())
            ComPortLeitor->Open();
    } catch (const std::exception &) {
        // The lights tell what came of it.
    }
}

void TF_Titulo_Pagar_Detalhe_Modalidade::ComDataPacketLeitorPacket(const QString &Pacote)
{
    const QString texto = Pacote.trimmed();
    if (!MainTable)
        return;
    const QString forma = MainTable->FieldByName(QStringLiteral("MODALIDADE_PAGAMENTO")).AsString();
    const QString nome = EditorDoLeitor(bancoDaLinha(), forma, cnab240());
    // The name is tested first because findChild with a null name matches any line edit, and the
    // code would land in an unrelated field.
    auto *edit = nome.isEmpty() ? nullptr : PageControl1->findChild<QLineEdit *>(nome);
    if (!edit) {
        Dialogs::MessageDlg(S("Atenção!\rInforme o Banco da Modalidade para Ler o Codbar!"), MsgDlgType::Error, mbOK);
        return;
    }
    // As if typed: a bound edit stores it when it is left.
    edit->setText(texto);
    // setText does not raise textEdited, which Qt reserves for typing, so it is emitted by hand.
    // The code is not checked or split until the edit is left or Enter is pressed.
    emit edit->textEdited(texto);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::mostraLeitor(bool Ligado)
{
    // Both lookups tolerate null, since the tables also list pages that may not have been built in
    // this window.
    const auto acende = [&](const char *led, const char *rotulo) {
        if (auto *l = componente<Label>(led))
            l->setStyleSheet(Ligado ? QStringLiteral("color: green") : QStringLiteral("color: gray"));
        if (auto *r = componente<Label>(rotulo))
            r->setText(Ligado ? LeitorAtivado : LeitorDesativado);
    };
    for (const PaginaBoleto &p : PaginasBoleto())
        acende(p.Led, p.RotuloLed);
    // A page without a light is skipped entirely, so its label keeps the caption it was built
    // with.
    for (const PaginaContasTributos &c : PaginasContasTributos())
        if (c.Led)
            acende(c.Led, c.RotuloLed);
}
