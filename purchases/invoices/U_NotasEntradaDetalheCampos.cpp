// The record window's other header fields: the letterhead of the country
// mode, the rural property, the livestock order, the carrier, the transport
// modality with the vehicle plate, the currency, the freight's cities, the
// memos' Tab key, the entry date's enabling, and the freight and insurance
// of a customer return.
#include "purchases/invoices/U_NotasEntradaDetalhe.h"

#include "foundation/U_KAVRO.h"
#include "foundation/forms/Construtores.h"
#include "foundation/lookups/C_PesquisaGlobal.h"
#include "foundation/lookups/PesquisaSQL.h"
#include "platform/types/Exception.h"

#include <QBoxLayout>

using namespace Construtores;

namespace {

// Decodes the literal as UTF-8, so the accents in captions, messages and column aliases reach Qt
// intact.
QString S(const char *t) { return QString::fromUtf8(t); }

// The number is matched together with the supplier, so the same number registered for another
// supplier is not accepted.
const char *const Timbrado = R"(SELECT /*PRG# 6774*/ ID_CONTROLE_TIMBRADO, DATA_VALIDADE
  FROM KAVRO_FIS.CONTROLE_TIMBRADO
 WHERE CODIGO_FORNECEDOR = :CODIGO_FORNECEDOR
   AND NUMERO_TIMBRADO = :NUMERO_TIMBRADO)";

// A null UTILIZA_PLACA comes back as 0, so such a modality hides the plate fields.
const char *const Modalidade = R"(SELECT /*PRG# 6774*/ ID_MODALIDADE_TRANSPORTE, DESCRICAO, COALESCE(UTILIZA_PLACA, 0) UTILIZA_PLACA
  FROM KAVRO_MAT.MODALIDADE_TRANSPORTE
 WHERE CODIGO_MODALIDADE_TRANSPORTE = :CODIGO)";

// The payable keys of the invoice: those listed as its due dates and the
// payables pointing to it that are not.
const char *const Vencimentos = R"(SELECT /*PRG# 6774*/ V.SEQUENCIAL_TITULO_PAGAR
  FROM KAVRO_MAT.VENCIMENTOS_NOTA V
 WHERE V.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA
UNION
SELECT T.SEQUENCIAL_TITULO_PAGAR
  FROM KAVRO_FIN.TITULO_PAGAR T
 WHERE T.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA
   AND NOT EXISTS (SELECT 1 FROM KAVRO_MAT.VENCIMENTOS_NOTA V
                    WHERE V.SEQUENCIAL_NOTA_ENTRADA = T.SEQUENCIAL_NOTA_ENTRADA
                      AND V.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR))";

// An existence test: only whether a row came back is read, so one row is enough.
const char *const ItemComMaterial = R"(SELECT /*PRG# 6774*/ 1
  FROM KAVRO_MAT.ITEM_ENTRADA
 WHERE SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA
   AND SEQUENCIAL_MATERIAL IS NOT NULL
 LIMIT 1)";

// SUM over no rows gives null; the outer COALESCE turns it into 0, so a return without items still
// yields one row of numbers.
const char *const FreteSeguroDevolucao = R"(SELECT /*PRG# 6774*/ COALESCE(SUM(I.VALOR_SEGURO), 0) SEGURO,
       COALESCE(SUM(I.VALOR_FRETE), 0) FRETE
  FROM KAVRO_VEN.DEVOLUCAO_CLIENTE_NOTA N
  JOIN KAVRO_VEN.DEVOLUCAO_CLIENTE_ITEM I ON I.ID_DEVOLUCAO_CLIENTE_NOTA = N.ID_DEVOLUCAO_CLIENTE_NOTA
 WHERE N.ID_DEVOLUCAO_CLIENTE = :ID_DEVOLUCAO_CLIENTE)";

// Replaces the stored totals instead of adding to them, so running it again with the same sums
// changes nothing.
const char *const GravaFreteSeguroDevolucao = R"(UPDATE /*PRG# 6774*/ KAVRO_VEN.DEVOLUCAO_CLIENTE
   SET VALOR_FRETE = :VALOR_FRETE,
       VALOR_SEGURO = :VALOR_SEGURO
 WHERE ID_DEVOLUCAO_CLIENTE = :ID_DEVOLUCAO_CLIENTE)";

// The look-ups; %1 a number of the invoice (entity, supplier).
const char *const PesquisaPropriedade = R"(SELECT ID_PROPRIEDADE_RURAL "Propriedade Rural", DESCRICAO "Descrição", CEP "Cep",
       ENDERECO || ' ' || NUMERO "Endereço", TELEFONE "Telefone"
  FROM KAVRO_PEC.PROPRIEDADE_RURAL
 WHERE ID_ENTIDADE = %1)";
// The COALESCE keeps the orders without a situation: a null compared with 'CA' would not be true
// and would drop them from the list.
const char *const PesquisaOrdemGado = R"(SELECT O.ID_ORDEM_COMPRA_GADO "Ordem Compra", E.NOME "Pecuarista"
  FROM KAVRO_PEC.ORDEM_COMPRA_GADO O
  JOIN KAVRO_VEN.ENTIDADE E ON E.ID_ENTIDADE = O.ID_ENTIDADE_PROPRIETARIO
 WHERE COALESCE(O.SITUACAO, ' ') <> 'CA')";
// Appended to the livestock order look-up, so that text must end inside its WHERE and keep the
// alias E.
const char *const DoFornecedor = "\n   AND E.CODIGO_ENTIDADE = %1";
const char *const PesquisaTransportadora = R"(SELECT SEQUENCIAL_TRANSPORTADORA "Código", RAZAO_SOCIAL "Razão Social"
  FROM KAVRO_VEN.TRANSPORTADORA)";
// The code comes first because b_modalidadeClick asks for column 1.
const char *const PesquisaModalidade = R"(SELECT CODIGO_MODALIDADE_TRANSPORTE "Código", DESCRICAO "Descrição"
  FROM KAVRO_MAT.MODALIDADE_TRANSPORTE
 ORDER BY CODIGO_MODALIDADE_TRANSPORTE)";
// Here the code is the second column, and SpeedButton8Click asks for column 2; reordering the
// columns means changing that number too.
const char *const PesquisaMoeda = R"(SELECT DESCRICAO "Descrição", CODIGO_INDICE "Código"
  FROM KAVRO_FIN.INDICE
 ORDER BY DESCRICAO)";
const char *const PesquisaCidade = R"(SELECT ID_CIDADE "Código", DESCRICAO "Cidade", UF
  FROM KAVRO_FIN.CIDADE)";

// Going through qint64 keeps large keys in plain digits: 1234567 gives "1234567", where formatting
// the double by default would give "1.23457e+06". A null field gives NULL, and a comparison with
// NULL matches no row, so the look-up opens empty instead of with broken SQL.
QString numero(const Field &f) { return f.IsNull() ? QStringLiteral("NULL") : QString::number(qint64(f.AsFloat())); }

} // namespace

// Completes the window's panels and wires their events. Each button and box created here has to
// exist before its handler is assigned at the end, and the exits set here are also what
// pesquisaCampo runs after a look-up.
void TF_NotasEntradaDetalhe::MontaCampos()
{
    // Letterhead: validity and payment form beside the number (read-only).
    DBETimbrado->SetReadOnly(true);
    Campo(PnlControleTimbrado, QStringLiteral("DBEdit_ValidadeTimbrado"), S("Validade"), QStringLiteral("DATA_VALIDADE"))
        ->SetReadOnly(true);
    Campo(PnlControleTimbrado, QStringLiteral("DBEdit_FormaPagamento"), S("Forma Pagamento"),
          QStringLiteral("FORMA_PAGAMENTO"));
    DBETimbrado->OnExit = [this](QObject *s) { DBETimbradoExit(s); };

    // Carrier, modality and plate; the freight's cities.
    SpeedButton10 = BotaoDePesquisa(DBEdit_Transportadora);
    SpeedButton10->setObjectName(QStringLiteral("SpeedButton10"));
    SpeedButton10->setToolTip(S("Consulta Transportadora"));
    b_modalidade = BotaoDePesquisa(DBEdit_ModalidadeTransporte);
    b_modalidade->setObjectName(QStringLiteral("b_modalidade"));
    // The plate's two labels are found by object name, so they must already be children of
    // PnlTransportadora, under these names, when this runs.
    auto *placa = PnlTransportadora->findChild<Label *>(QStringLiteral("Label_Placa"));
    placa->SetCaption(S("Placa Veículo / UF"));
    // These four widgets are shown or hidden as one by ExibePlacaVeiculo. A widget added for the
    // plate has to join this list, or it stays visible for modalities without a plate.
    PlacaVeiculo = {placa, DBEdit_Placa, PnlTransportadora->findChild<Label *>(QStringLiteral("Label_UFPlaca")),
                    DBLookupComboBox2};
    DBEdit19 = Codigo(PnlTransportadora, QStringLiteral("DBEdit19"), S("Município Origem"), QStringLiteral("ORIGEM_FRETE"),
                      QStringLiteral("CID_ORIG_DESC"));
    btnCidadeOrigem = BotaoDePesquisa(DBEdit19);
    btnCidadeOrigem->setObjectName(QStringLiteral("btnCidadeOrigem"));
    DBEdit22 = Codigo(PnlTransportadora, QStringLiteral("DBEdit22"), S("Município Destino"),
                      QStringLiteral("DESTINO_FRETE"), QStringLiteral("CID_DEST_DESC"));
    // The destination's button is not pressed by F3 in its box.
    btnCidadeDestino = new SpeedButton(DBEdit22->parentWidget(), QStringLiteral("btnCidadeDestino"), QStringLiteral("..."));
    // Puts the button right after its box in the same row. If the parent has no box layout the
    // button is still its child, but is not placed.
    if (auto *linha = qobject_cast<QBoxLayout *>(DBEdit22->parentWidget()->layout()))
        linha->insertWidget(linha->indexOf(DBEdit22) + 1, btnCidadeDestino);

    // Currency, the fiscal book's memo; Tab leaves either memo.
    DBEdit50 = Codigo(Panel3, QStringLiteral("DBEdit50"), S("Moeda"), QStringLiteral("CODIGO_INDICE"),
                      QStringLiteral("DESCRICAO_INDICE"));
    SpeedButton8 = BotaoDePesquisa(DBEdit50);
    SpeedButton8->setObjectName(QStringLiteral("SpeedButton8"));
    DBMemo_ObservacaoLivro = Campo<DBMemo>(TabSheet1, QStringLiteral("DBMemo_ObservacaoLivro"),
                                           S("Observação &Livro Fiscal"), QStringLiteral("OBSERVACAO_MANUAL_LIVRO"));
    // With Qt's default, Tab would be typed into the text instead of moving the focus.
    for (DBMemo *m : {DBMemo_Observacoes, DBMemo_ObservacaoLivro})
        m->setTabChangesFocus(true);
    SpeedButton5->setToolTip(S("Consulta Propriedade Rural"));

    Q_Vencimentos_Nota = new Query(QStringLiteral("Data_Base"), this);
    Q_Vencimentos_Nota->setObjectName(QStringLiteral("Q_Vencimentos_Nota"));
    Q_Vencimentos_Nota->SQL.SetText(S(Vencimentos));
    // Each opening of the due dates decides again whether the entry date can be changed, so
    // AbreVencimentos does not call HabilitaDataEntrada itself.
    Q_Vencimentos_Nota->AfterOpen += [this](DataSet &) { HabilitaDataEntrada(); };

    DBEdit32->OnExit = [this](QObject *s) { DBEdit32Exit(s); };
    // The modality box's handler is DBEdit17Exit; the number in its name matches no box wired
    // here.
    DBEdit_ModalidadeTransporte->OnExit = [this](QObject *s) { DBEdit17Exit(s); };
    DBEdit50->OnExit = [this](QObject *s) { DBEdit50Exit(s); };
    DBEdit19->OnExit = [this](QObject *s) { DBEdit19Exit(s); };
    DBEdit22->OnExit = [this](QObject *s) { DBEdit22Exit(s); };
    SpeedButton5->OnClick = [this](QObject *s) { SpeedButton5Click(s); };
    SpeedButton9->OnClick = [this](QObject *s) { SpeedButton9Click(s); };
    SpeedButton10->OnClick = [this](QObject *s) { SpeedButton10Click(s); };
    b_modalidade->OnClick = [this](QObject *s) { b_modalidadeClick(s); };
    SpeedButton8->OnClick = [this](QObject *s) { SpeedButton8Click(s); };
    btnCidadeOrigem->OnClick = [this](QObject *s) { btnCidadeOrigemClick(s); };
    btnCidadeDestino->OnClick = [this](QObject *s) { btnCidadeDestinoClick(s); };
}

// Common end of the look-ups: writes the chosen key in the invoice, refreshes the box and runs its
// exit, so a picked value is checked and described just like a typed one. Picking a currency, for
// example, sets CODIGO_INDICE, and DBEdit50Exit then fills DESCRICAO_INDICE.
void TF_NotasEntradaDetalhe::pesquisaCampo(DBEdit *Campo, const QString &Coluna, const Variant &Escolhido)
{
    // A null choice means the look-up was cancelled; leaving before editaNota keeps the invoice
    // out of edit mode.
    if (Escolhido.isNull())
        return;
    // Has to come before the write, and also before the exit, because the exits wired in
    // MontaCampos do nothing on a record that is not being edited.
    editaNota();
    nota().FieldByName(Coluna).SetValue(Escolhido);
    Campo->Reload();
    if (Campo->OnExit)
        Campo->OnExit(Campo);
}

// --- Exits -------------------------------------------------------------------------------------

void TF_NotasEntradaDetalhe::DBETimbradoExit(QObject *)
{
    // Just tabbing through a record that is only being viewed must not query or write anything.
    if (!editando())
        return;
    DataSet &n = nota();
    const Field &numero = n.FieldByName(QStringLiteral("NUMERO_TIMBRADO"));
    Field &id = n.FieldByName(QStringLiteral("ID_CONTROLE_TIMBRADO"));
    Field &validade = n.FieldByName(QStringLiteral("DATA_VALIDADE"));
    // Erasing the number also erases what was derived from it; otherwise the invoice would keep
    // the id and validity of a letterhead it no longer names.
    if (numero.IsNull() || numero.AsString().trimmed().isEmpty()) {
        id.Clear();
        validade.Clear();
        return;
    }
    Query q(QStringLiteral("Data_Base"));
    q.SQL.SetText(S(Timbrado));
    q.ParamByName(QStringLiteral("CODIGO_FORNECEDOR")).SetValue(n.FieldByName(QStringLiteral("CODIGO_FORNECEDOR")).Value());
    // Spaces around the typed number are dropped for the search only; the field keeps them.
    q.ParamByName(QStringLiteral("NUMERO_TIMBRADO")).SetAsString(numero.AsString().trimmed());
    q.Open();
    // An unknown number is refused before either field is written, and the Abort also stops the
    // code that ran this exit.
    if (q.IsEmpty()) {
        Dialogs::MessageDlg(S("Número Timbrado inválido ou não cadastrado! Por favor, verifique!"), MsgDlgType::Error, mbOK);
        throw Abort();
    }
    id.SetValue(q.FieldByName(QStringLiteral("ID_CONTROLE_TIMBRADO")).Value());
    validade.SetValue(q.FieldByName(QStringLiteral("DATA_VALIDADE")).Value());
}

void TF_NotasEntradaDetalhe::DBEdit32Exit(QObject *)
{
    if (!editando())
        return;
    DataSet &n = nota();
    const Field &id = n.FieldByName(QStringLiteral("ID_PROPRIEDADE_RURAL"));
    // Without a property there is nothing to look up, and the description field is left untouched.
    if (id.IsNull() || id.AsFloat() == 0)
        return;
    n.FieldByName(QStringLiteral("PROPRIEDADE_RURAL"))
        .SetValue(RetornaValorCampo(QStringLiteral("KAVRO_PEC.PROPRIEDADE_RURAL"), QStringLiteral("DESCRICAO"),
                                    QStringLiteral("ID_PROPRIEDADE_RURAL"), QString(), id.Value()));
}

void TF_NotasEntradaDetalhe::ExibePlacaVeiculo(bool Exibe)
{
    // An entry can be null, as findChild gives null for a label it does not find; such entries are
    // skipped.
    for (QWidget *w : PlacaVeiculo)
        if (w)
            w->setVisible(Exibe);
}

void TF_NotasEntradaDetalhe::DBEdit17Exit(QObject *)
{
    // Tests for the Edit state itself, where the other exits here ask editando().
    if (!MainTable || MainTable->State() != DataSetState::Edit)
        return;
    DataSet &n = nota();
    const Field &codigo = n.FieldByName(QStringLiteral("CODIGO_MODALIDADE_TRANSPORTE"));
    Field &id = n.FieldByName(QStringLiteral("ID_MODALIDADE_TRANSPORTE"));
    Field &descricao = n.FieldByName(QStringLiteral("DESCRICAO_MODALIDADE_TRANSP"));
    Field &placa = n.FieldByName(QStringLiteral("UTILIZA_PLACA"));
    // A blank code clears the derived id and description and sets the plate flag to 0 without a
    // query.
    if (codigo.IsNull() || codigo.AsString().trimmed().isEmpty()) {
        // The plate fields keep their visibility.
        id.Clear();
        descricao.SetAsString(QString());
        placa.SetAsInteger(0);
        return;
    }
    Query q(QStringLiteral("Data_Base"));
    q.SQL.SetText(S(Modalidade));
    q.ParamByName(QStringLiteral("CODIGO")).SetValue(codigo.Value());
    q.Open();
    if (q.IsEmpty()) {
        Dialogs::MessageDlg(S("Modalidade de Transporte não encontrada!"), MsgDlgType::Warning, mbOK);
        // The focus goes back to the box before the Abort, so the user can correct the code at
        // once. The derived fields are not touched.
        DBEdit_ModalidadeTransporte->setFocus();
        throw Abort();
    }
    id.SetValue(q.FieldByName(QStringLiteral("ID_MODALIDADE_TRANSPORTE")).Value());
    descricao.SetValue(q.FieldByName(QStringLiteral("DESCRICAO")).Value());
    placa.SetValue(q.FieldByName(QStringLiteral("UTILIZA_PLACA")).Value());
    // Only 1 shows the plate fields: a modality with 1 shows all four widgets, one with 0 hides
    // them.
    ExibePlacaVeiculo(q.FieldByName(QStringLiteral("UTILIZA_PLACA")).AsInteger() == 1);
}

void TF_NotasEntradaDetalhe::DBEdit50Exit(QObject *)
{
    if (!editando())
        return;
    DataSet &n = nota();
    // The description is taken straight from the code, with no message or refusal; whatever the
    // search returns is written.
    n.FieldByName(QStringLiteral("DESCRICAO_INDICE"))
        .SetValue(RetornaValorCampo(QStringLiteral("KAVRO_FIN.INDICE"), QStringLiteral("DESCRICAO"),
                                    QStringLiteral("CODIGO_INDICE"), QString(),
                                    n.FieldByName(QStringLiteral("CODIGO_INDICE")).Value()));
}

void TF_NotasEntradaDetalhe::DBEdit19Exit(QObject *)
{
    if (!editando())
        return;
    DataSet &n = nota();
    // Origin and destination read the same city table; only the key and description fields differ,
    // so a change here usually belongs in DBEdit22Exit too.
    n.FieldByName(QStringLiteral("CID_ORIG_DESC"))
        .SetValue(RetornaValorCampo(QStringLiteral("KAVRO_FIN.CIDADE"), QStringLiteral("DESCRICAO"),
                                    QStringLiteral("ID_CIDADE"), QString(),
                                    n.FieldByName(QStringLiteral("ORIGEM_FRETE")).Value()));
}

void TF_NotasEntradaDetalhe::DBEdit22Exit(QObject *)
{
    if (!editando())
        return;
    DataSet &n = nota();
    n.FieldByName(QStringLiteral("CID_DEST_DESC"))
        .SetValue(RetornaValorCampo(QStringLiteral("KAVRO_FIN.CIDADE"), QStringLiteral("DESCRICAO"),
                                    QStringLiteral("ID_CIDADE"), QString(),
                                    n.FieldByName(QStringLiteral("DESTINO_FRETE")).Value()));
}

// --- Look-ups ----------------------------------------------------------------------------------

void TF_NotasEntradaDetalhe::SpeedButton5Click(QObject *)
{
    // Only the properties of the invoice's entity are offered; with no entity the filter becomes
    // NULL and the list is empty. If the look-up form does not exist, the empty Variant is handled
    // as a cancelled choice.
    const QString sql = S(PesquisaPropriedade).arg(numero(nota().FieldByName(QStringLiteral("ID_ENTIDADE"))));
    pesquisaCampo(DBEdit32, QStringLiteral("ID_PROPRIEDADE_RURAL"),
                  TF_PesquisaGlobal5 ? TF_PesquisaGlobal5->Open(sql, 1, 2, 3, pgWordSearch) : Variant());
}

void TF_NotasEntradaDetalhe::SpeedButton9Click(QObject *)
{
    QString sql = S(PesquisaOrdemGado);
    const Field &fornecedor = nota().FieldByName(QStringLiteral("CODIGO_FORNECEDOR"));
    // The supplier narrows the orders to its own: supplier 1520 adds "AND E.CODIGO_ENTIDADE =
    // 1520". With a null or zero supplier the orders of all owners are listed.
    if (!fornecedor.IsNull() && fornecedor.AsFloat() != 0)
        sql += S(DoFornecedor).arg(numero(fornecedor));
    const Variant escolhido = TF_PesquisaGlobal5 ? TF_PesquisaGlobal5->Open(sql, 1, 1, 1, pgWordSearch) : Variant();
    // This look-up does not use pesquisaCampo, as no box is reloaded and no exit run; it repeats
    // the same rule that a cancelled choice leaves the invoice out of edit mode.
    if (escolhido.isNull())
        return;
    editaNota();
    nota().FieldByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).SetValue(escolhido);
}

void TF_NotasEntradaDetalhe::SpeedButton10Click(QObject *)
{
    // MontaCampos sets no exit for the carrier's box; pesquisaCampo runs one only if it was
    // assigned elsewhere.
    pesquisaCampo(DBEdit_Transportadora, QStringLiteral("SEQUENCIAL_TRANSPORTADORA"),
                  TF_PesquisaGlobal5 ? TF_PesquisaGlobal5->Open(S(PesquisaTransportadora), 1, 2, 1, pgWordSearch)
                                     : Variant());
}

void TF_NotasEntradaDetalhe::b_modalidadeClick(QObject *)
{
    Result = PesquisaSQL(S(PesquisaModalidade), 1, true);
    // What is picked is the code, not the id; DBEdit17Exit then finds the id, the description and
    // the plate flag.
    pesquisaCampo(DBEdit_ModalidadeTransporte, QStringLiteral("CODIGO_MODALIDADE_TRANSPORTE"), Result);
}

void TF_NotasEntradaDetalhe::SpeedButton8Click(QObject *)
{
    pesquisaCampo(DBEdit50, QStringLiteral("CODIGO_INDICE"), PesquisaSQL(S(PesquisaMoeda), 2, false));
}

void TF_NotasEntradaDetalhe::btnCidadeOrigemClick(QObject *)
{
    // The first number given to Open is the column returned, here ID_CIDADE; DBEdit19Exit turns it
    // into the city's name.
    pesquisaCampo(DBEdit19, QStringLiteral("ORIGEM_FRETE"),
                  TF_PesquisaGlobal5 ? TF_PesquisaGlobal5->Open(S(PesquisaCidade), 1, 2, 1, pgWordSearch) : Variant());
}

void TF_NotasEntradaDetalhe::btnCidadeDestinoClick(QObject *)
{
    pesquisaCampo(DBEdit22, QStringLiteral("DESTINO_FRETE"),
                  TF_PesquisaGlobal5 ? TF_PesquisaGlobal5->Open(S(PesquisaCidade), 1, 2, 1, pgWordSearch) : Variant());
}

// --- Entry date ----------------------------------------------------------------------------------

void TF_NotasEntradaDetalhe::AbreVencimentos()
{
    // Closed first so that the new key takes effect and the rows are read again. Opening fires
    // AfterOpen, which updates the entry date.
    Q_Vencimentos_Nota->Close();
    Q_Vencimentos_Nota->ParamByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"))
        .SetValue(nota().FieldByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).Value());
    Q_Vencimentos_Nota->Open();
}

// Leaves the entry date open only while the invoice has no due date or payable and no item with a
// material. The early returns do not disable the box: they leave it in the state it already had.
void TF_NotasEntradaDetalhe::HabilitaDataEntrada()
{
    // The approval's viewer changes nothing.
    if (Visualizador() || !Q_Vencimentos_Nota->Active() || !MainTable || !MainTable->Active())
        return;
    DataSet &n = nota();
    // For these two cases the rule below is not applied at all, and the box keeps the state set
    // elsewhere.
    if (n.FieldByName(QStringLiteral("DESC_ORIGEM")).AsString() == QLatin1String("DEVOLUCAO") ||
        n.FieldByName(QStringLiteral("SITUACAO_NFE")).AsString() == QLatin1String("A"))
        return;
    bool livre = Q_Vencimentos_Nota->IsEmpty();
    // The items are queried only when there are no payables, as one payable already decides. No
    // payables and items without a material enable the box; a single item with a material disables
    // it.
    if (livre) {
        Query q(QStringLiteral("Data_Base"));
        q.SQL.SetText(S(ItemComMaterial));
        q.ParamByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).SetValue(n.FieldByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).Value());
        q.Open();
        livre = q.IsEmpty();
    }
    DBDateEdit3->setEnabled(livre);
}

// --- Customer return ------------------------------------------------------------------------------

void TF_NotasEntradaDetalhe::AtualizaValorNota()
{
    DataSet &n = nota();
    // Copied out before the save, so that the update inside it uses the values read here even if
    // the save changes the current record.
    const Variant devolucao = n.FieldByName(QStringLiteral("ID_DEVOLUCAO_CLIENTE")).Value();
    Query somas(QStringLiteral("Data_Base"));
    somas.SQL.SetText(S(FreteSeguroDevolucao));
    somas.ParamByName(QStringLiteral("ID_DEVOLUCAO_CLIENTE")).SetValue(devolucao);
    somas.Open();
    const Variant frete = somas.FieldByName(QStringLiteral("FRETE")).Value();
    const Variant seguro = somas.FieldByName(QStringLiteral("SEGURO")).Value();
    editaNota();
    // Only the freight goes into the invoice here, and it is written even when it is 0; the
    // insurance goes to the customer return alone.
    n.FieldByName(QStringLiteral("FRETE")).SetValue(frete);
    // The return's values are written inside the save's transaction, after
    // the freight was applied: both are stored, or neither.
    GravaNotaCom([&] {
        // The update is skipped only when neither sum is positive. Freight 0 with insurance 12.50
        // still writes both; with 0 and 0 the return keeps its stored values. The lambda holds
        // references to this method's locals, so it must run before the method returns.
        if (frete.toDouble() <= 0 && seguro.toDouble() <= 0)
            return;
        Query q(QStringLiteral("Data_Base"));
        q.SQL.SetText(S(GravaFreteSeguroDevolucao));
        q.ParamByName(QStringLiteral("VALOR_FRETE")).SetValue(frete);
        q.ParamByName(QStringLiteral("VALOR_SEGURO")).SetValue(seguro);
        q.ParamByName(QStringLiteral("ID_DEVOLUCAO_CLIENTE")).SetValue(devolucao);
        q.ExecSQL();
    });
}
