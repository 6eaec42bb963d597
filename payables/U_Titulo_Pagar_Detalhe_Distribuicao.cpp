// The tab "Distribuição Financeira" of the payable detail window: the cost
// lines of the title with their totals, the three actions on them, the checks
// a line passes before it is stored or deleted, the apportionment rule and
// the regeneration of an invoice's lines.
#include "payables/CustoTituloPagarRegras.h"
#include "payables/U_Titulo_Pagar.h"
#include "payables/U_Titulo_Pagar_Detalhe.h"
#include "payables/U_Titulo_Pagar_Detalhe_Custo.h"
#include "payables/U_GerarParcelasContasPagar.h"
#include "foundation/RegistroSQL.h"
#include "foundation/U_KAVRO.h"
#include "foundation/forms/Construtores.h"
#include "foundation/lookups/C_PesquisaGlobal.h"
#include "platform/db/Database.h"
#include "platform/types/Exception.h"
#include "platform/types/Format.h"

using namespace Construtores;

namespace {

// Captions here hold accented letters, so literals are read as UTF-8; fromLatin1 would garble
// them.
QString S(const char *t) { return QString::fromUtf8(t); }

// The cost lines as the tab and the cost line window read them.
const char *const CustosDoTitulo = R"(SELECT C.SEQUENCIAL_CUSTO_TITULO_PAGAR,
       C.SEQUENCIAL_TITULO_PAGAR,
       C.CODIGO_EMPENHO,
       C.CODIGO_OBJETO_CUSTO,
       C.VALOR,
       C.ORIGEM,
       C.OBSERVACAO,
       C.ID_HISTORICO,
       CASE WHEN C.CODIGO_OBJETO_CUSTO IS NULL THEN ''
            ELSE '(' || TRIM(C.CODIGO_OBJETO_CUSTO::text) || ') ' || TRIM(O.DESCRICAO) END DESCRICAO_OBJETO_CUSTO,
       '(' || TRIM(C.CODIGO_EMPENHO) || ') ' || TRIM(E.DESCRICAO) DESCRICAO_EMPENHO,
       H.CODIGO_HISTORICO,
       H.DESCRICAO DESCRICAO_HISTORICO
  FROM KAVRO_FIN.CUSTO_TITULO_PAGAR C
  JOIN KAVRO_GER.EMPENHO E ON E.CODIGO_EMPENHO = C.CODIGO_EMPENHO
  LEFT JOIN KAVRO_GER.OBJETO_CUSTO O ON O.CODIGO_OBJETO_CUSTO = C.CODIGO_OBJETO_CUSTO
  LEFT JOIN KAVRO_FIS.HISTORICO H ON H.ID_HISTORICO = C.ID_HISTORICO
 WHERE C.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR
 ORDER BY C.CODIGO_OBJETO_CUSTO, C.SEQUENCIAL_CUSTO_TITULO_PAGAR)";

// Both joins are inner and the query groups by T.VALOR, so a title without cost lines gives no row
// at all, not a row of zeros. AbreTotalCusto depends on that. With a stored title of 1000.00 and
// lines of 600.00 and 250.00, the single row is 850.00 distributed and 150.00 left.
const char *const TotalCusto = R"(SELECT SUM(C.VALOR) VALOR_DISTRIBUIDO,
       T.VALOR - SUM(C.VALOR) A_DISTRIBUIR
  FROM KAVRO_FIN.CUSTO_TITULO_PAGAR C
  JOIN KAVRO_FIN.TITULO_PAGAR T ON T.SEQUENCIAL_TITULO_PAGAR = C.SEQUENCIAL_TITULO_PAGAR
 WHERE C.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR
 GROUP BY T.VALOR)";

// The columns written back for a cost line. The descriptions, CODIGO_HISTORICO and ORIGEM are read
// by CustosDoTitulo but are not listed here, so editing them on the row does not put them in the
// table. A null VALOR is stored as 0 through the COALESCE.
const TabelaGravada &TabelaCusto()
{
    static const TabelaGravada t{"KAVRO_FIN.CUSTO_TITULO_PAGAR",
                                 {"SEQUENCIAL_CUSTO_TITULO_PAGAR"},
                                 {{"SEQUENCIAL_TITULO_PAGAR"},
                                  {"CODIGO_OBJETO_CUSTO"},
                                  {"CODIGO_EMPENHO"},
                                  {"VALOR", "COALESCE(CAST(:VALOR AS numeric), 0)"},
                                  {"OBSERVACAO"},
                                  {"ID_HISTORICO"}}};
    return t;
}

// Turns the result of a rule into control flow: an empty optional lets the caller go on, a filled
// one shows its message and throws Abort. Code after a call to Recusa_ therefore runs only when
// the check passed, and inside a dataset event the exception stops the post.
void Recusa_(const std::optional<Recusa> &r)
{
    if (!r)
        return;
    Dialogs::MessageDlg(r->Mensagem, r->Tipo, mbOK);
    throw Abort();
}

} // namespace

// Wires the lines' query to its events before any control is created on it, then builds the tab
// from top to bottom. The query events carry the rules: insert proposes values, post checks the
// line, delete may refuse, and scrolling refreshes the totals. A new way of editing lines should
// go through this query, or those rules are skipped.
void TF_Titulo_Pagar_Detalhe::MontaDistribuicao()
{
    Q_Custo_Titulo_Pagar->SQL.SetText(S(CustosDoTitulo));
    ComandosDaTabela(TabelaCusto()).Aplica(Upd_Custo_Titulo_Pagar);
    Q_Custo_Titulo_Pagar->SetUpdateObject(&Upd_Custo_Titulo_Pagar);
    // With cached updates a posted line is held in the dataset until the updates are applied, so
    // Post alone does not put it in the table.
    Q_Custo_Titulo_Pagar->SetCachedUpdates(true);
    Q_Custo_Titulo_Pagar->AfterInsert += [this](DataSet &d) { Q_Custo_Titulo_PagarAfterInsert(d); };
    Q_Custo_Titulo_Pagar->BeforePost += [this](DataSet &d) { Q_Custo_Titulo_PagarBeforePost(d); };
    // A posted line can in turn make the invoice's lines be generated again, since
    // GeraCustoTituloPagar decides that from the title and its stored costs.
    Q_Custo_Titulo_Pagar->AfterPost += [this](DataSet &) { GeraCustoTituloPagar(); };
    Q_Custo_Titulo_Pagar->BeforeDelete += [this](DataSet &) { Q_Custo_Titulo_PagarBeforeDelete(); };
    Q_Custo_Titulo_Pagar->AfterScroll += [this](DataSet &) { AbreTotalCusto(); };
    Q_Total_Custo = new Query(QStringLiteral("Data_Base"), this);
    Q_Total_Custo->setObjectName(QStringLiteral("Q_Total_Custo"));
    Q_Total_Custo->SQL.SetText(S(TotalCusto));

    DBGrid1 = new DBGrid(TabSheet2, QStringLiteral("DBGrid1"), Q_Custo_Titulo_Pagar);
    DBGrid1->SetReadOnly(true);
    DBGrid1->AddColumn(QStringLiteral("VALOR"), S("Valor"), 90);
    DBGrid1->AddColumn(QStringLiteral("DESCRICAO_OBJETO_CUSTO"), S("Objeto Custo"), 220);
    colunaEmpenho_ = DBGrid1->AddColumn(QStringLiteral("DESCRICAO_EMPENHO"), S("Empenho"), 260);
    b_adiciona = new SpeedButton(TabSheet2, QStringLiteral("b_adiciona"), S("A&diciona"));
    b_modifica = new SpeedButton(TabSheet2, QStringLiteral("b_modifica"), S("M&odifica"));
    b_exclui = new SpeedButton(TabSheet2, QStringLiteral("b_exclui"), S("E&xclui"));
    lblValorTitulo = new Label(TabSheet2, QStringLiteral("lblValorTitulo"), QString());
    lblDistribuido = new Label(TabSheet2, QStringLiteral("lblDistribuido"), QString());
    lblADistribuir = new Label(TabSheet2, QStringLiteral("lblADistribuir"), QString());
    TabSheet2->AddRow(DBGrid1);
    TabSheet2->AddRow(Linha(TabSheet2, {b_adiciona, b_modifica, b_exclui}));
    TabSheet2->AddRow(Linha(TabSheet2, {new Label(TabSheet2, QStringLiteral("Label50"), S("Valor Título")),
                                        lblValorTitulo,
                                        new Label(TabSheet2, QStringLiteral("Label51"), S("Distribuído")),
                                        lblDistribuido,
                                        new Label(TabSheet2, QStringLiteral("Label52"), S("A Distribuir")),
                                        lblADistribuir}));
    PanelTabela = new Panel(TabSheet2, QStringLiteral("Panel12"));
    Edit2 = new Edit(PanelTabela, QStringLiteral("Edit2"));
    SpeedButton4 = new SpeedButton(PanelTabela, QStringLiteral("SpeedButton4"), QStringLiteral("..."));
    SpeedButton5 = new SpeedButton(PanelTabela, QStringLiteral("SpeedButton5"), S("Aplicar"));
    lblTabela = new Label(PanelTabela, QStringLiteral("lblTabela"), QString());
    PanelTabela->AddRow(S("Tabela"), Linha(PanelTabela, {Edit2, SpeedButton4, SpeedButton5, lblTabela}));
    TabSheet2->AddRow(PanelTabela);
    SpeedButton4->OnClick = [this](QObject *s) { SpeedButton4Click(s); };
    SpeedButton5->OnClick = [this](QObject *s) { SpeedButton5Click(s); };
    Edit2->OnExit = [this](QObject *s) { Edit2Exit(s); };
    b_adiciona->OnClick = [this](QObject *s) { b_adicionaClick(s); };
    b_modifica->OnClick = [this](QObject *s) { b_modificaClick(s); };
    b_exclui->OnClick = [this](QObject *s) { b_excluiClick(s); };
    // The menu items and the grid's double click take over the handlers the buttons hold at this
    // moment, so these assignments must stay below the ones that set the buttons' OnClick.
    Adiciona1->OnClick = b_adiciona->OnClick;
    Modifica1->OnClick = b_modifica->OnClick;
    Exclui1->OnClick = b_exclui->OnClick;
    DBGrid1->OnDblClick = b_modifica->OnClick;
    b_parcela->OnClick = [this](QObject *s) { b_parcelaClick(s); };
}

// --- Permission and actions -----------------------------------------------------------------------

bool TF_Titulo_Pagar_Detalhe::VerificaPermissaoDistribuicao(int Acao)
{
    // Acao is 0 to add, 1 to modify and 2 to delete, as the three click handlers pass it. A
    // refusal leaves through the exception in Recusa_, so the result is never false and the
    // callers need not test it.
    DataSet &t = titulo();
    Recusa_(PermissaoDistribuicao(AcaoDistribuicao(Acao), t.FieldByName(QStringLiteral("SITUACAO_APROVACAO")).AsString(),
                                  t.FieldByName(QStringLiteral("ORIGEM")).AsString()));
    return true;
}

// Adding takes two presses when the title is only being shown: the first one just puts it into
// editing. Once the title is being edited or inserted, it is saved, the line window is opened on a
// new line, and the totals are read again.
void TF_Titulo_Pagar_Detalhe::b_adicionaClick(QObject *)
{
    VerificaPermissaoDistribuicao(0);
    DataSet &t = titulo();
    if (t.State() == DataSetState::Browse) {
        // A title only shown enters editing; the next press adds the line.
        t.Edit();
        return;
    }
    // The title is saved first because a cost line carries the title's key and the totals query
    // joins the stored title; for a title still being inserted there would be nothing to join.
    gravaAntesDosFilhos(true);
    F_Custo->Detalhe = this;
    // For a return the row is appended here and the window is shown directly on the query;
    // otherwise NovoRegistro takes charge of the new row. The same split appears in modify and
    // delete, so a change to one branch should be checked in all three handlers.
    if (devolucao()) {
        Q_Custo_Titulo_Pagar->Append();
        F_Custo->MainTable = Q_Custo_Titulo_Pagar;
        F_Custo->ShowModal();
    } else {
        F_Custo->NovoRegistro(Q_Custo_Titulo_Pagar);
    }
    // The save above may have taken the title out of editing; this puts it back so the user can
    // carry on with it.
    if (!editando())
        t.Edit();
    AbreTotalCusto();
}

void TF_Titulo_Pagar_Detalhe::b_modificaClick(QObject *)
{
    VerificaPermissaoDistribuicao(1);
    if (!b_modifica->isEnabled() || !Q_Custo_Titulo_Pagar->Active() || Q_Custo_Titulo_Pagar->IsEmpty())
        return;
    DataSet &t = titulo();
    // The title is saved before a line is edited only if it is new or its value differs from the
    // stored one. The totals query subtracts from the stored value: with 1000.00 stored and
    // 1200.00 typed, the amount left would come out 200.00 short without the save.
    const bool valorMudou = t.State() == DataSetState::Insert ||
                            t.FieldByName(QStringLiteral("VALOR")).AsFloat() !=
                                ValorArmazenadoDoTitulo(t.FieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).Value());
    if (valorMudou)
        gravaAntesDosFilhos(true);
    F_Custo->Detalhe = this;
    if (devolucao()) {
        Q_Custo_Titulo_Pagar->Edit();
        F_Custo->MainTable = Q_Custo_Titulo_Pagar;
        F_Custo->ShowModal();
    } else {
        F_Custo->AlteraRegistro(Q_Custo_Titulo_Pagar);
    }
    AbreTotalCusto();
}

// Deletes the current line after the permission check, refreshes the totals and then warns if part
// of the title is left without a cost line. The warning does not undo the deletion. BeforeDelete
// can still refuse the line.
void TF_Titulo_Pagar_Detalhe::b_excluiClick(QObject *)
{
    VerificaPermissaoDistribuicao(2);
    if (!Q_Custo_Titulo_Pagar->Active() || Q_Custo_Titulo_Pagar->IsEmpty())
        return;
    if (devolucao())
        Q_Custo_Titulo_Pagar->Delete();
    else
        F_Custo->ExcluiRegistro(Q_Custo_Titulo_Pagar);
    AbreTotalCusto();
    // During approval without the right to change the distribution no warning is given;
    // RecusaRateio leaves its check out under the same condition.
    if (aprovacao && !altera_distribuicao)
        return;
    const Variant chave = titulo().FieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).Value();
    if (auto aviso = AvisoFaltaDistribuir(ADistribuir(chave), titulo().FieldByName(QStringLiteral("VALOR")).AsFloat()))
        Dialogs::MessageDlg(*aviso, MsgDlgType::Warning, mbOK);
}

// --- The lines' events ------------------------------------------------------------------------------

void TF_Titulo_Pagar_Detalhe::Q_Custo_Titulo_PagarAfterInsert(DataSet &Linha)
{
    // The line gets its own key and the title's key at once on insert, before the user types
    // anything.
    Linha.FieldByName(QStringLiteral("SEQUENCIAL_CUSTO_TITULO_PAGAR"))
        .SetValue(RetornaProximoSequencial(QStringLiteral("KAVRO_FIN.SQ_CUSTO_TITULO_PAGAR")));
    const Variant chave = titulo().FieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).Value();
    Linha.FieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).SetValue(chave);
    AbreTotalCusto();
    // The new line is offered whatever is still to be distributed. With 150.00 left of a 1000.00
    // title it starts at 150.00; when ADistribuir returns nothing, it starts at the full 1000.00.
    const std::optional<double> falta = ADistribuir(chave);
    Linha.FieldByName(QStringLiteral("VALOR"))
        .SetAsFloat(falta ? *falta : titulo().FieldByName(QStringLiteral("VALOR")).AsFloat());
}

// Copies the row into a plain LinhaCusto, lets ChecaLinhaCusto judge it against the title, and
// carries the outcome back to the row. The check reads both the typed and the old commitment and
// cost object, so it can tell a changed line from an untouched one. A refusal aborts the post and
// the row stays unposted.
void TF_Titulo_Pagar_Detalhe::Q_Custo_Titulo_PagarBeforePost(DataSet &Linha)
{
    LinhaCusto l;
    l.Empenho = Linha.FieldByName(QStringLiteral("CODIGO_EMPENHO")).AsString();
    l.ObjetoCusto = Linha.FieldByName(QStringLiteral("CODIGO_OBJETO_CUSTO")).Value();
    l.CodigoHistorico = Linha.FieldByName(QStringLiteral("CODIGO_HISTORICO")).Value();
    l.Nova = Linha.State() == DataSetState::Insert;
    l.EmpenhoArmazenado = Linha.FieldByName(QStringLiteral("CODIGO_EMPENHO")).OldValue().toString();
    l.ObjetoArmazenado = Linha.FieldByName(QStringLiteral("CODIGO_OBJETO_CUSTO")).OldValue();
    const bool unificado = RetornaConfiguracao(QStringLiteral("plano_contas_unificado")).toInt() == 1;
    Recusa_(ChecaLinhaCusto(l, TituloCustoDe(titulo()), unificado));
    // ObjetoCusto was copied from this field, so it can be null while the field is not only if the
    // check emptied it. The row then follows, and the description is blanked too, because it came
    // from the join and would keep showing the old cost object.
    if (l.ObjetoCusto.isNull() && !Linha.FieldByName(QStringLiteral("CODIGO_OBJETO_CUSTO")).IsNull()) {
        Linha.FieldByName(QStringLiteral("CODIGO_OBJETO_CUSTO")).Clear();
        Linha.FieldByName(QStringLiteral("DESCRICAO_OBJETO_CUSTO")).SetAsString(QString());
    }
    // ID_HISTORICO is the stored column, while the row was read with CODIGO_HISTORICO for the
    // check. Whatever ID_HISTORICO held before is overwritten on each post with the one in the
    // struct.
    Linha.FieldByName(QStringLiteral("ID_HISTORICO")).SetValue(l.IdHistorico);
}

// Lines that belong to an entry invoice may not be deleted by hand. Throwing inside the event is
// what stops the deletion, whichever branch of b_excluiClick started it.
void TF_Titulo_Pagar_Detalhe::Q_Custo_Titulo_PagarBeforeDelete()
{
    if (CustoDaNotaEntrada(TituloCustoDe(titulo()))) {
        Dialogs::MessageDlg(S(MensagemCustoDaNota), MsgDlgType::Error, mbOK);
        throw Abort();
    }
}

// Reads the totals again for the current title and redraws the three labels. It runs on each
// scroll of the lines as well as after the actions, so it must stay free of side effects on the
// lines. The title's value comes from the row being edited but the other two figures from the
// database, so they can disagree until the title is saved.
void TF_Titulo_Pagar_Detalhe::AbreTotalCusto()
{
    if (!MainTable || !MainTable->Active())
        return;
    const Variant chave = titulo().FieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).Value();
    Q_Total_Custo->Close();
    Q_Total_Custo->ParamByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).SetValue(chave);
    Q_Total_Custo->Open();
    // The display mask is optional in the title's query, hence FindField before FieldByName;
    // without the field or with an empty mask the two-decimal format is used.
    const QString mascara = titulo().FindField(QStringLiteral("Mascara"))
                                ? titulo().FieldByName(QStringLiteral("Mascara")).AsString()
                                : QString();
    const QString formato = mascara.isEmpty() ? QStringLiteral("##,###,##0.00") : mascara;
    const double valor = titulo().FieldByName(QStringLiteral("VALOR")).AsFloat();
    lblValorTitulo->SetCaption(FormatFloat(formato, valor));
    // No row means no cost lines: nothing is distributed and the whole title value is left. A
    // title of 1000.00 then shows 0.00 and 1000.00.
    const bool comLinhas = !Q_Total_Custo->IsEmpty();
    lblDistribuido->SetCaption(FormatFloat(formato, comLinhas ? Q_Total_Custo->Fields(0).AsFloat() : 0.0));
    lblADistribuir->SetCaption(FormatFloat(formato, comLinhas ? Q_Total_Custo->Fields(1).AsFloat() : valor));
    plano_contas_unificado = RetornaConfiguracao(QStringLiteral("plano_contas_unificado")).toInt();
    AjustaPlanoContas();
}

// With the unified chart the commitment column is headed as an accounting account and the
// apportionment table panel appears; otherwise the panel is hidden. It relies on
// plano_contas_unificado having been read, which AbreTotalCusto does just before calling it.
void TF_Titulo_Pagar_Detalhe::AjustaPlanoContas()
{
    const bool unificado = plano_contas_unificado == 1;
    PanelTabela->setVisible(unificado);
    if (colunaEmpenho_)
        colunaEmpenho_->Caption = unificado ? S("Conta Contábil") : S("Empenho");
}

// --- The apportionment rule and the invoice's lines -----------------------------------------------------

std::optional<Recusa> TF_Titulo_Pagar_Detalhe::RecusaRateio()
{
    // Returns the refusal instead of throwing it, so a caller can choose when to show it;
    // Verifica_Rateio is the form that throws. The check is left out for an inactive window, a
    // zero value, a kind that needs no apportionment, and an approval that may not change the
    // distribution. It is not a pure query: on an error it also changes the state below.
    DataSet &t = titulo();
    const double valor = t.FieldByName(QStringLiteral("VALOR")).AsFloat();
    if (!AtivaOuDesativa || valor == 0)
        return std::nullopt;
    if (!RateioObrigatorio(t.FieldByName(QStringLiteral("CODIGO_ESPECIE")).AsString()))
        return std::nullopt;
    if (aprovacao && !altera_distribuicao)
        return std::nullopt;
    const auto erro = ConfereRateio(valor, SomaCustosArmazenados(t.FieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).Value()));
    if (!erro)
        return std::nullopt;
    // b_parcelaClick reopens the title in v_new_sequencial when it is not 0, so a refused
    // apportionment must not leave an earlier key there.
    if (F_Parcelas)
        F_Parcelas->v_new_sequencial = 0;
    // The title returns to editing so the user can correct the difference.
    if (t.State() == DataSetState::Browse)
        t.Edit();
    return Recusa{*erro, MsgDlgType::Error};
}

void TF_Titulo_Pagar_Detalhe::Verifica_Rateio() { Recusa_(RecusaRateio()); }

// Decides whether the lines of an invoice's title must be generated again and when. Titles without
// an entry invoice leave at once. Otherwise there are three ways on: leave it to a save already
// running, start a save, or generate the lines here in a transaction of its own. The last two end
// by reading the lines again.
void TF_Titulo_Pagar_Detalhe::GeraCustoTituloPagar()
{
    DataSet &t = titulo();
    if (!t.Active() || t.IsEmpty() || t.FieldByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).IsNull())
        return;
    // Takes the focus off DBEdit7 before VALOR is read, so that anything done on leaving that
    // field has already happened.
    if (DBEdit7->hasFocus())
        dbMultaPerc->setFocus();
    const Variant chave = t.FieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).Value();
    const bool valorAlterado = t.FieldByName(QStringLiteral("VALOR")).AsFloat() != ValorArmazenadoDoTitulo(chave);
    // From here on the name titulo means this struct and hides the method, so the dataset must be
    // reached through t.
    const TituloCusto titulo = TituloCustoDe(t);
    // Existing costs are recognised by a sum other than 0 or by ADistribuir giving a result; the
    // second test matters for lines such as 100.00 and -100.00, whose sum is 0.
    if (!RegeneraCustoDaNota(titulo, SomaCustosArmazenados(chave) != 0 || ADistribuir(chave).has_value(), valorAlterado))
        return;
    // Inside a save (after the title's post, before it is stored) the
    // regeneration waits for the save and runs in its transaction.
    Database *db = Database::FindDatabase(QStringLiteral("Data_Base"));
    if ((db && db->InTransaction()) || MainTable->UpdatesPending()) {
        regeneraCustos_ = true;
        return;
    }
    if (editando()) {
        // The save regenerates the lines with the title's new value.
        gravaAntesDosFilhos(true);
    } else {
        // Commit is reached only when GeraCustoDaNota returns without an exception.
        ScopedTransaction tr(*db);
        GeraCustoDaNota(titulo.NotaEntrada, chave, titulo.Vencimento);
        tr.Commit();
    }
    AbreCustos();
}

// The second half of the postponed regeneration: it does the work only if GeraCustoTituloPagar
// raised the flag. It opens no transaction, so it has to be called within the one of the save. The
// values are read from the title again, and a null due date is passed as an empty QDate.
void TF_Titulo_Pagar_Detalhe::regeneraCustosPendentes()
{
    if (!regeneraCustos_)
        return;
    // Cleared before the work, so one request is served once, even if the generation fails or
    // leads back here.
    regeneraCustos_ = false;
    DataSet &t = titulo();
    GeraCustoDaNota(t.FieldByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).Value(),
                    t.FieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).Value(),
                    t.FieldByName(QStringLiteral("DATA_VENCIMENTO")).IsNull()
                        ? QDate()
                        : t.FieldByName(QStringLiteral("DATA_VENCIMENTO")).AsDateTime().toQDate());
}

// --- Instalments ---------------------------------------------------------------------------------------

void TF_Titulo_Pagar_Detalhe::SalvaTituloAntesDasParcelas()
{
    // A title already settled, or an inactive window, goes on to the instalments without being
    // saved.
    if (AtivaOuDesativa && titulo().FieldByName(QStringLiteral("DATA_BAIXA")).IsNull())
        gravaAntesDosFilhos(true);
}

// Brings the costs and the title up to date, runs the instalments window, then opens the title
// again from the database, because the window may have changed it or created another one.
void TF_Titulo_Pagar_Detalhe::b_parcelaClick(QObject *)
{
    DataSet &t = titulo();
    if (t.FieldByName(QStringLiteral("VALOR")).IsNull()) {
        Dialogs::MessageDlg(S("Valor deve ser digitado !"), MsgDlgType::Error, mbOK);
        if (DBEdit4->isEnabled() && DBEdit4->isVisible())
            DBEdit4->setFocus();
        return;
    }
    GeraCustoTituloPagar();
    SalvaTituloAntesDasParcelas();
    F_Parcelas->Detalhe = this;
    F_Parcelas->Edit1->SetText(QStringLiteral("1"));
    F_Parcelas->Label7->SetCaption(FormatFloat(QStringLiteral("##,###,##0.00"), t.FieldByName(QStringLiteral("VALOR")).AsFloat()));
    F_Parcelas->AdrockRadioGroup1->SetItemIndex(0);
    F_Parcelas->AdrockRadioGroup1Click(F_Parcelas->AdrockRadioGroup1); // the base date: the original due date
    F_Parcelas->AdrockRadioGroup1->SetItemIndex(2);
    F_Parcelas->ShowModal();
    // The key is taken before the query is closed, while the current row can still be read. A
    // v_new_sequencial other than 0 wins over the title that was on screen.
    const Variant chave = F_Parcelas->v_new_sequencial != 0
                              ? Variant(F_Parcelas->v_new_sequencial)
                              : t.FieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).Value();
    Query &q = *MainTable;
    // Edits not saved by this point are dropped; the reopened row replaces them.
    if (q.State() != DataSetState::Browse)
        q.Cancel();
    q.Close();
    q.ParamByName(QStringLiteral("EMPRESA")).SetAsInteger(0);
    q.ParamByName(QStringLiteral("USUARIO")).SetAsString(RetornaUsuario());
    q.ParamByName(QStringLiteral("CHAVE")).SetValue(chave);
    // All three flags are set, so the title is asked for whether open, settled or overdue.
    for (const char *f : {"ABERTO", "LIQUIDADO", "VENCIDO"})
        q.ParamByName(QString::fromLatin1(f)).SetAsString(QStringLiteral("S"));
    q.Open();
    q.Edit();
    AbreCustos();
    PageControl1->SetActivePage(TabSheet1);
    if (DBDateEdit2->isEnabled() && DBDateEdit2->isVisible())
        DBDateEdit2->setFocus();
    gerou_parcela = 1;
}

// --- Apportionment tables (unified chart) ----------------------------------------------------------------

void TF_Titulo_Pagar_Detalhe::SpeedButton4Click(QObject *)
{
    if (!TF_PesquisaGlobal)
        return;
    TF_PesquisaGlobal->Query->Close();
    TF_PesquisaGlobal->Query->SQL.SetText(S(R"(SELECT ID_TABELA_RATEIO "Tabela", DESCRICAO "Descrição"
  FROM KAVRO_GER.TABELA_RATEIO
 WHERE DESCRICAO LIKE :wordsearch
 ORDER BY DESCRICAO)"));
    TF_PesquisaGlobal->ResultField = 1;
    TF_PesquisaGlobal->WordSearch = true;
    const Variant escolhido = TF_PesquisaGlobal->Open();
    if (escolhido.isNull())
        return;
    Edit2->SetText(escolhido.toString());
    // Setting the text does not leave the field, so the exit handler is called by hand to show the
    // description.
    Edit2Exit(Edit2);
}

// Shows the table's description beside the code. " 12 " is trimmed and looked up as 12; an empty
// or non-numeric text such as "12a" clears the label without an error.
void TF_Titulo_Pagar_Detalhe::Edit2Exit(QObject *)
{
    bool ok = false;
    const qint64 tabela = Edit2->Text().trimmed().toLongLong(&ok);
    lblTabela->SetCaption(ok ? DescricaoTabelaRateio(tabela) : QString());
}

// Applies an apportionment table to the title after a confirmation. The title is saved before
// anything else, so its key and value are in the database when AplicaTabelaRateio works from that
// key; the save happens even if the code is empty or the user then answers no. A non-numeric code
// raises an exception here, unlike in Edit2Exit.
void TF_Titulo_Pagar_Detalhe::SpeedButton5Click(QObject *)
{
    gravaAntesDosFilhos(true);
    const QString codigo = Edit2->Text().trimmed();
    if (codigo.isEmpty())
        return;
    bool ok = false;
    const qint64 tabela = codigo.toLongLong(&ok);
    if (!ok)
        throw Exception(QStringLiteral("'%1' is not a valid integer value").arg(codigo));
    if (Dialogs::MessageDlg(S("Deseja incluir a Distribuição Financeira com base na Tabela %1?")
                                .arg(DescricaoTabelaRateio(tabela)),
                            MsgDlgType::Confirmation, mbYes | mbNo) != ModalResult::Yes)
        return;
    AplicaTabelaRateio(tabela, titulo().FieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).Value());
    AbreCustos();
}
