/*
 * Builds two preference pages of the customer window, the product lines with their refused SIF
 * codes and the label models, each as a read-only grid over an editable query. The queries' own
 * events give new rows their keys and customer and check or complete them before a post. A line is
 * changed in a separate editor window, which also works on the restriction query owned by this
 * part. A label is only added, by picking a layout in the global search, or removed. Restriction
 * and label rows are passed to GravaLista after each post, while the line editor runs inside
 * OperaFilho.
 */
#include "entities/core/U_Entidade2_Cliente_Linhas.h"

#include "entities/core/EditoresCliente.h"
#include "entities/core/PartesCliente.h"
#include "entities/core/U_Entidade2_ClienteCateg.h"

#include "foundation/ConsultaSQL.h"
#include "foundation/U_KAVRO.h"
#include "foundation/forms/Construtores.h"
#include "foundation/forms/U_Controles.h"
#include "foundation/lookups/C_PesquisaGlobal.h"

#include "platform/types/Exception.h"
#include "platform/ui/Dialogs.h"

namespace {

// The refused SIF codes as text, at most 250 characters.
const char *const Linhas = R"(SELECT /*PRG#4358*/ LC.*,
       L.CODIGO_LINHA,
       L.DESCRICAO,
       SUBSTR(KAVRO_FIN.PKG_CLIENTE__SIF_BLOQUEADO(LC.ID_LINHA_CLIENTE), 1, 250) AS SIF_BLOQUEADO
  FROM KAVRO_VEN.LINHA_CLIENTE LC
  LEFT JOIN KAVRO_VEN.LINHA L ON L.SEQUENCIAL_LINHA = LC.SEQUENCIAL_LINHA
 WHERE LC.CODIGO_CLIENTE = :CODIGO_CLIENTE
 ORDER BY L.CODIGO_LINHA)";
// CODIGO_LINHA, DESCRICAO and SIF_BLOQUEADO come from the join and the function, so they are not
// among the written columns. BeforePost turns the typed CODIGO_LINHA into the SEQUENCIAL_LINHA
// that is stored.
const TabelaGravada TabelaLinha{"KAVRO_VEN.LINHA_CLIENTE",
                                {"ID_LINHA_CLIENTE"},
                                {{"SEQUENCIAL_LINHA"}, {"CODIGO_CLIENTE"}, {"LIMITE_DATA_PRODUCAO"}},
                                "/*PRG#4358*/"};

// The rows belong to one customer line, not to the customer as a whole, so the parameter has to
// follow the line being edited.
const char *const Restricoes = R"(SELECT /*PRG#4358*/ *
  FROM KAVRO_VEN.RESTRICAO_SIF_CLIENTE
 WHERE ID_LINHA_CLIENTE = :ID_LINHA_CLIENTE
 ORDER BY ID_RESTRICAO_SIF_CLIENTE)";
const TabelaGravada TabelaRestricao{"KAVRO_VEN.RESTRICAO_SIF_CLIENTE",
                                    {"ID_RESTRICAO_SIF_CLIENTE"},
                                    {{"CODIGO_CLIENTE", nullptr, nullptr, true},
                                     {"CODIGO_SIF"},
                                     {"ID_LINHA_CLIENTE", nullptr, nullptr, true}},
                                    "/*PRG#4358*/"};

// Only links to active layouts are listed.
const char *const Etiquetas = R"(SELECT /*PRG#4358*/ CE.*,
       LE.DESCRICAO
  FROM KAVRO_FIN.CLIENTE_ETIQUETA CE
  JOIN KAVRO_VEN.LAYOUT_EXP LE ON LE.ID_LAYOUT_EXP = CE.ID_LAYOUT_EXP AND LE.ATIVO = 1
 WHERE CE.CODIGO_CLIENTE = :CODIGO_CLIENTE
 ORDER BY CE.ID_CLIENTE_ETIQUETA)";
// DESCRICAO belongs to the layout and is shown only, so just the link's two columns are listed for
// writing.
const TabelaGravada TabelaEtiqueta{"KAVRO_FIN.CLIENTE_ETIQUETA",
                                   {"ID_CLIENTE_ETIQUETA"},
                                   {{"CODIGO_CLIENTE"}, {"ID_LAYOUT_EXP"}},
                                   "/*PRG#4358*/"};

} // namespace

void CriaLinhasEtiquetasCliente(TF_Entidade2_Cliente &Janela)
{
    new LinhasEtiquetasCliente(Janela);
}

LinhasEtiquetasCliente::LinhasEtiquetasCliente(TF_Entidade2_Cliente &Janela) : ParteCliente(Janela)
{
    using namespace Construtores;
    setObjectName(QStringLiteral("LinhasEtiquetasCliente"));

    TabSheet *linhas = Janela.PaginaPreferencias(QStringLiteral("tsPreferenciasLinha"));
    Q_Cliente_Linha = Consulta(&Janela, QStringLiteral("Q_Cliente_Linha"), QString::fromUtf8(Linhas), TabelaLinha);
    Q_Cliente_Linha->AfterInsert += [this](DataSet &q) {
        // The key is drawn when the row is inserted, not when it is stored, so that restrictions
        // can already point to a line that is still being typed. A cancelled insert leaves a gap
        // in the sequence, which does no harm to a key that only has to be unique.
        q.FieldByName(QStringLiteral("ID_LINHA_CLIENTE")).SetValue(RetornaProximoSequencial(QStringLiteral("KAVRO_VEN.SQ_LINHA_CLIENTE")));
        q.FieldByName(QStringLiteral("CODIGO_CLIENTE")).SetValue(CodigoCliente());
    };
    // A line code that names a line gives its key; another keeps the key the row had.
    Q_Cliente_Linha->BeforePost += [](DataSet &q) {
        // The user types the line's code but the table stores its key. If the line with code 20
        // has key 7, typing 20 stores 7.
        const Variant linha = RetornaValorCampo(QStringLiteral("KAVRO_VEN.LINHA"), QStringLiteral("SEQUENCIAL_LINHA"),
                                                QStringLiteral("CODIGO_LINHA"), QString(),
                                                q.FieldByName(QStringLiteral("CODIGO_LINHA")).Value());
        if (!linha.isNull())
            q.FieldByName(QStringLiteral("SEQUENCIAL_LINHA")).SetValue(linha);
    };
    Q_RestricaoSIFCliente = Consulta(&Janela, QStringLiteral("Q_RestricaoSIFCliente"), QString::fromUtf8(Restricoes), TabelaRestricao);
    Q_RestricaoSIFCliente->AfterInsert += [this](DataSet &q) {
        q.FieldByName(QStringLiteral("CODIGO_CLIENTE")).SetValue(CodigoCliente());
        q.FieldByName(QStringLiteral("ID_RESTRICAO_SIF_CLIENTE"))
            .SetValue(RetornaProximoSequencial(QStringLiteral("KAVRO_VEN.SQ_RESTRICAO_SIF_CLIENTE")));
        // The link is taken from the current row of Q_Cliente_Linha, so that query must stand on
        // the line being edited when a restriction is inserted.
        q.FieldByName(QStringLiteral("ID_LINHA_CLIENTE")).SetValue(Q_Cliente_Linha->FieldByName(QStringLiteral("ID_LINHA_CLIENTE")).Value());
    };
    Q_RestricaoSIFCliente->BeforePost += [](DataSet &q) {
        // A code made only of spaces counts as empty. Throwing from BeforePost stops the post, so
        // the row is not passed on to GravaLista.
        if (q.FieldByName(QStringLiteral("CODIGO_SIF")).AsString().trimmed().isEmpty()) {
            Dialogs::MessageDlg(QStringLiteral("Atenção! É necessário informar o Código SIF."), MsgDlgType::Error, mbOK);
            throw Abort();
        }
    };
    // Each restriction is handed over as soon as it is posted, without waiting for the line's
    // editor to close. The line query has no such handler.
    Q_RestricaoSIFCliente->AfterPost += [this](DataSet &) { GravaLista(Q_RestricaoSIFCliente); };
    DBGrid_Linha = new DBGrid(linhas, QStringLiteral("DBGrid_Linha"), Q_Cliente_Linha);
    DBGrid_Linha->AddColumn(QStringLiteral("CODIGO_LINHA"), QStringLiteral("Linha"), 70);
    DBGrid_Linha->AddColumn(QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"), 220);
    DBGrid_Linha->AddColumn(QStringLiteral("LIMITE_DATA_PRODUCAO"), QStringLiteral("Dias Máximo Produção Aceito"), 170);
    DBGrid_Linha->AddColumn(QStringLiteral("SIF_BLOQUEADO"), QStringLiteral("SIFs não permitidos"), 260);
    DBGrid_Linha->SetReadOnly(true);
    DBGrid_Linha->OnTitleClick = [this](DBGridColumn *c) { AlternaOrdemGrid(DBGrid_Linha, c); };
    linhas->AddRow(DBGrid_Linha);
    QWidget *barra = Barra(linhas);
    B_Adiciona_linha = Botao(barra, QStringLiteral("B_Adiciona_linha"), QStringLiteral("Adiciona"));
    b_modifica_linha = Botao(barra, QStringLiteral("b_modifica_linha"), QStringLiteral("Modifica"));
    B_Exclui_Linha = Botao(barra, QStringLiteral("B_Exclui_Linha"), QStringLiteral("Exclui"));
    B_Adiciona_linha->OnClick = [this](QObject *s) { B_Adiciona_linhaClick(s); };
    b_modifica_linha->OnClick = [this](QObject *s) { b_modifica_linhaClick(s); };
    B_Exclui_Linha->OnClick = [this](QObject *s) { B_Exclui_LinhaClick(s); };
    Janela.AtalhosGrade(DBGrid_Linha, B_Adiciona_linha, b_modifica_linha, B_Exclui_Linha, false);

    TabSheet *etiquetas = Janela.PaginaPreferencias(QStringLiteral("tsModeloEtiqueta"));
    Q_Modelo_Etiqueta = Consulta(&Janela, QStringLiteral("Q_Modelo_Etiqueta"), QString::fromUtf8(Etiquetas), TabelaEtiqueta);
    Q_Modelo_Etiqueta->AfterInsert += [this](DataSet &q) {
        q.FieldByName(QStringLiteral("CODIGO_CLIENTE")).SetValue(CodigoCliente());
        q.FieldByName(QStringLiteral("ID_CLIENTE_ETIQUETA")).SetValue(RetornaProximoSequencial(QStringLiteral("KAVRO_FIN.SQ_CLIENTE_ETIQUETA")));
    };
    // The description comes from the list's join, which a row just appended has not been through.
    // Looking it up here lets the grid show the name without reading the list again.
    Q_Modelo_Etiqueta->BeforePost += [](DataSet &q) {
        q.FieldByName(QStringLiteral("DESCRICAO"))
            .SetValue(RetornaValorCampo(QStringLiteral("KAVRO_VEN.LAYOUT_EXP"), QStringLiteral("DESCRICAO"),
                                        QStringLiteral("ID_LAYOUT_EXP"), QString(), q.FieldByName(QStringLiteral("ID_LAYOUT_EXP")).Value()));
    };
    Q_Modelo_Etiqueta->AfterPost += [this](DataSet &) { GravaLista(Q_Modelo_Etiqueta); };
    DBGrid_Etiqueta = new DBGrid(etiquetas, QStringLiteral("DBGrid_Etiqueta"), Q_Modelo_Etiqueta);
    DBGrid_Etiqueta->AddColumn(QStringLiteral("ID_LAYOUT_EXP"), QStringLiteral("Modelo"), 80);
    DBGrid_Etiqueta->AddColumn(QStringLiteral("DESCRICAO"), QStringLiteral("Etiqueta"), 300);
    DBGrid_Etiqueta->SetReadOnly(true);
    etiquetas->AddRow(DBGrid_Etiqueta);
    QWidget *barraEtiquetas = Barra(etiquetas);
    B_AdicionaEtiqueta = Botao(barraEtiquetas, QStringLiteral("B_AdicionaEtiqueta"), QStringLiteral("Adiciona"));
    B_ExcluiEtiqueta = Botao(barraEtiquetas, QStringLiteral("B_ExcluiEtiqueta"), QStringLiteral("Exclui"));
    B_AdicionaEtiqueta->OnClick = [this](QObject *s) { B_AdicionaEtiquetaClick(s); };
    B_ExcluiEtiqueta->OnClick = [this](QObject *s) { B_ExcluiEtiquetaClick(s); };
    // The null stands for the modify button, which this list does not have: a label link is added
    // or removed, not changed.
    Janela.AtalhosGrade(DBGrid_Etiqueta, B_AdicionaEtiqueta, nullptr, B_ExcluiEtiqueta);
}

void LinhasEtiquetasCliente::Abre()
{
    // Only the two customer lists are opened here. The restrictions depend on a single line and
    // are left to the line's editor.
    AbreLista(Q_Cliente_Linha);
    AbreLista(Q_Modelo_Etiqueta);
}

// --- Product lines ---------------------------------------------------------------------------------

// The editor's errors are shown (never lost) and the list shows the stored
// rows again, with their SIF text, afterwards.
void LinhasEtiquetasCliente::OperaLinha(bool Nova)
{
    // When this returns false no editor is created and the list stays as it is.
    if (!GravaAntesDoFilho(Q_Cliente_Linha))
        return;
    // The editor is created without an owner, so nothing else would free it. The guard below does
    // so also when an operation throws.
    auto *editor = Form::CreateForm<TF_Entidade2_ClienteLinha>(nullptr);
    struct Libera {
        TF_Entidade2_ClienteLinha *f;
        ~Libera() { f->Free(); }
    } libera{editor};
    // The editor borrows this query and does not own it, so it must be set before a record is
    // opened. Whatever state the editor leaves the query in outlives the editor.
    editor->Q_RestricaoSIFCliente = Q_RestricaoSIFCliente;
    OperaFilho(Q_Cliente_Linha, [&] {
        if (Nova)
            editor->NovoRegistro(Q_Cliente_Linha);
        else
            editor->AlteraRegistro(Q_Cliente_Linha);
    });
    // A restriction still being inserted or edited when the editor closes is dropped, so the
    // shared query is back in browse state for the next line. Restrictions already posted are not
    // touched, as AfterPost has passed them on. Active is tested first because the editor may not
    // have opened the query.
    if (Q_RestricaoSIFCliente->Active() && Q_RestricaoSIFCliente->State() != DataSetState::Browse)
        Q_RestricaoSIFCliente->Cancel();
    // SIF_BLOQUEADO is computed by the database from the stored restrictions, so changed codes
    // reach the grid only through a new read.
    AbreLista(Q_Cliente_Linha);
}

void LinhasEtiquetasCliente::B_Adiciona_linhaClick(QObject *)
{
    if (B_Adiciona_linha->isEnabled())
        OperaLinha(true);
}

void LinhasEtiquetasCliente::b_modifica_linhaClick(QObject *)
{
    // Modifying needs a current row, which inserting does not, hence the extra tests for an open
    // list with rows.
    if (b_modifica_linha->isEnabled() && Q_Cliente_Linha->Active() && !Q_Cliente_Linha->IsEmpty())
        OperaLinha(false);
}

void LinhasEtiquetasCliente::B_Exclui_LinhaClick(QObject *)
{
    if (B_Exclui_Linha->isEnabled())
        ExcluiDaLista(Q_Cliente_Linha, QStringLiteral("Deseja excluir registro?"));
}

// --- Label models ----------------------------------------------------------------------------------

void LinhasEtiquetasCliente::B_AdicionaEtiquetaClick(QObject *)
{
    if (!B_AdicionaEtiqueta->isEnabled() || !GravaAntesDoFilho(Q_Modelo_Etiqueta))
        return;
    // The grid may be on a page that is not showing, where it could not take the focus.
    if (DBGrid_Etiqueta->isVisible())
        FocaControle(DBGrid_Etiqueta);
    // The search window's query is shared with other callers, so it is closed and given its whole
    // statement anew before each use.
    TF_PesquisaGlobal->Query->Close();
    // Layouts this customer already has are left out, so the same one cannot be picked twice: with
    // active label layouts 4, 7 and 9, of which 4 and 9 are linked, only 7 is offered. The
    // parameter :wordsearch is not set here; it is left to the search window, whose WordSearch
    // mode is switched on below.
    TF_PesquisaGlobal->Query->SQL.SetText(QStringLiteral(
        "SELECT /*PRG#4358*/ DISTINCT LE.ID_LAYOUT_EXP \"Código\", LE.DESCRICAO \"Descrição\" FROM KAVRO_VEN.LAYOUT_EXP LE "
        "WHERE LE.DESTINO = 'ET' AND LE.ATIVO = 1 AND NOT EXISTS (SELECT 1 FROM KAVRO_FIN.CLIENTE_ETIQUETA CE "
        "WHERE CE.ID_LAYOUT_EXP = LE.ID_LAYOUT_EXP AND CE.CODIGO_CLIENTE = CAST(:CODIGO_CLIENTE AS NUMERIC)) "
        "AND LE.DESCRICAO LIKE :wordsearch"));
    // Set after the statement, since the parameter exists only once the text that names it is in
    // place.
    TF_PesquisaGlobal->Query->ParamByName(QStringLiteral("CODIGO_CLIENTE")).SetValue(CodigoCliente());
    TF_PesquisaGlobal->ResultField = 1;
    TF_PesquisaGlobal->WordSearch = true;
    const Variant layout = TF_PesquisaGlobal->Open();
    // Leaving before the Append means a cancelled search creates no empty row and uses no sequence
    // number.
    if (layout.isNull())
        return;
    // Append runs AfterInsert, which sets the customer and the new key, so only the layout is left
    // to fill. Post then runs BeforePost for the description and AfterPost for GravaLista; with
    // layout 7 chosen, the row goes out with key, customer and 7.
    Q_Modelo_Etiqueta->Append();
    Q_Modelo_Etiqueta->FieldByName(QStringLiteral("ID_LAYOUT_EXP")).SetValue(layout);
    Q_Modelo_Etiqueta->Post();
}

void LinhasEtiquetasCliente::B_ExcluiEtiquetaClick(QObject *)
{
    if (B_ExcluiEtiqueta->isEnabled())
        ExcluiDaLista(Q_Modelo_Etiqueta, QStringLiteral("Deseja excluir registro?"));
}
