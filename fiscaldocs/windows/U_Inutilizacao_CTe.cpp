/*
 * Voids a range of CT-e numbers for an issuing carrier through the gateway and lists the ranges
 * already voided for it. The company chosen suggests an issuer, edtEmitenteExit turns the code in
 * the field into idEntidadeEmit, and that id filters the grid, supplies the CNPJ and is stored
 * with the range. Saving goes through verifica, a question and inutiliza, which inserts the row
 * only from the callback for an accepted request. FormShow has to run before that, since novaLinha
 * draws the id under which the row is inserted.
 */
#include "fiscaldocs/windows/U_Inutilizacao_CTe.h"
#include "foundation/forms/U_Erro.h"

#include "fiscaldocs/cte/InutilizacaoCTe.h"
#include "fiscaldocs/gateway/CicloEdoc.h"
#include "fiscaldocs/windows/RegrasJanelasEdoc.h"
#include "foundation/ConsultaSQL.h"
#include "foundation/U_KAVRO.h"
#include "foundation/forms/Construtores.h"
#include "foundation/lookups/C_PesquisaGlobal.h"
#include "platform/db/Query.h"
#include "platform/types/Exception.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Dialogs.h"

#include <QHBoxLayout>

U_Inutilizacao_CTe::TF_Inutilizacao_CTe *F_Inutilizacao_CTe = nullptr;

namespace U_Inutilizacao_CTe {

namespace {

// The issuing carriers: entities with a carrier row that issues CT-e.
const char *const SqlEmitentePorCodigo = R"(
SELECT e.id_entidade, e.nome
  FROM kavro_ven.entidade e
 WHERE e.codigo_entidade = :codigo
   AND EXISTS (SELECT 1 FROM kavro_ven.transportadora t
                WHERE t.id_entidade = e.id_entidade AND t.gerar_conhecimento_transporte = 1)
)";

// Company and carrier are matched on the digits of their CNPJ, so "12.345.678/0001-90" and
// "12345678000190" count as equal. Where several carriers match, the lowest id wins, which gives
// the same answer each time.
const char *const SqlEmitenteDaEmpresa = R"(
SELECT e.id_entidade, e.codigo_entidade
  FROM kavro_fis.empresa emp
  JOIN kavro_ven.entidade e ON kavro.so_numero(e.cpf_cnpj) = kavro.so_numero(emp.cnpj)
 WHERE emp.codigo_empresa = :empresa
   AND EXISTS (SELECT 1 FROM kavro_ven.transportadora t
                WHERE t.id_entidade = e.id_entidade AND t.gerar_conhecimento_transporte = 1)
 ORDER BY e.id_entidade
 LIMIT 1
)";

// The carrier condition is the one SqlEmitentePorCodigo uses, so an issuer picked here is also
// found when its code is looked up. The caller treats the result as an id_entidade, so the ID
// column must stay in the list.
const char *const SqlPesquisaEmitente = "SELECT e.codigo_entidade AS \"Emitente\", e.nome AS \"Razão Social\", e.id_entidade AS \"ID\""
                                        "  FROM kavro_ven.entidade e"
                                        " WHERE EXISTS (SELECT 1 FROM kavro_ven.transportadora t WHERE t.id_entidade = e.id_entidade"
                                        "                  AND t.gerar_conhecimento_transporte = 1)";

// Newest first, with the id deciding between rows of the same moment. A null issuer equals nothing
// in SQL, so the list is then empty.
const char *const SqlInutilizacoes = R"(
SELECT i.serie, i.numero_inicial, i.numero_final, substr(i.motivo, 1, 250) AS motivo_formatado, i.data_criacao,
       i.numero_protocolo, i.usuario_criacao, i.id_cte_inutilizacao
  FROM kavro_fis.cte_inutilizacao i
 WHERE i.id_entidade_emit = :id_entidade_emit
   AND i.numero_protocolo IS NOT NULL
 ORDER BY i.data_criacao DESC, i.id_cte_inutilizacao DESC
)";

// Sorted by the label itself. The zero in front makes company 3 "(03) ..." and puts it before
// "(12) ...", so text order follows the code.
const char *const SqlEmpresas = R"(
SELECT e.codigo_empresa AS empresa,
       '(' || lpad(e.codigo_empresa::text, 2, '0') || ') ' || e.razao_social AS razao_social
  FROM kavro.empresas_permitidas p
  JOIN kavro_fis.empresa e ON e.codigo_empresa = p.codigo_empresa
 ORDER BY 2
)";

// The gateway parameters exist for the company; the issuer's CNPJ digits
// and the server's two-digit year.
const char *const SqlParametros = R"(
SELECT kavro.so_numero(en.cpf_cnpj) AS cnpj, to_char(kavro.sysdate(), 'YY') AS ano
  FROM kavro_nfe.parametros p
  JOIN kavro_fis.empresa emp ON emp.codigo_empresa = p.codigo_empresa
  JOIN kavro_ven.entidade en ON en.id_entidade = :id_entidade_emit
 WHERE p.codigo_empresa = :empresa
)";

// The id is drawn beforehand by novaLinha and passed in. RETURNING makes the insert yield a value,
// as it is run through ValorSQL.
const char *const SqlGrava = R"(
INSERT INTO kavro_fis.cte_inutilizacao (id_cte_inutilizacao, serie, numero_inicial, numero_final, motivo, data_criacao,
       usuario_criacao, codigo_empresa, numero_protocolo, id_entidade_emit)
VALUES (:id, :serie, :inicial, :final, :motivo, kavro.sysdate(), upper(current_user), :empresa, :protocolo, :emitente)
RETURNING id_cte_inutilizacao
)";

// Does not come back: callers count on the Abort to stop them and test nothing afterwards.
[[noreturn]] void Recusa(const QString &texto, MsgDlgType tipo = MsgDlgType::Error)
{
    Dialogs::MessageDlg(texto, tipo, mbOK);
    throw Abort();
}

} // namespace

TF_Inutilizacao_CTe::TF_Inutilizacao_CTe(QWidget *Owner) : TF_DetailGrid5(Owner)
{
    setObjectName(QStringLiteral("F_Inutilizacao_CTe"));
    SetCaption(QStringLiteral("Inutilização CTe"));
    resize(760, 480);
    // There is no separate new entry here; novaLinha prepares the next one on showing and after
    // each success.
    B_Novo->SetVisible(false);
    B_Grava->SetCaption(QStringLiteral("&Inutilizar"));
    B_Grava->SetHint(QStringLiteral("Inutiliza faixa de numeração"));
    B_Grava->OnClick = [this](QObject *s) { B_GravaClick(s); };

    Panel *p = Client();
    DBEdit1 = new Edit(p, QStringLiteral("DBEdit1"));
    DBEdit1->setMaxLength(3);
    p->AddRow(QStringLiteral("Série"), DBEdit1);
    DBEdit2 = new Edit(p, QStringLiteral("DBEdit2"));
    // The validator limits what can be typed but lets the field stay empty, so verifica still has
    // to test for blanks.
    DBEdit2->setValidator(new QIntValidator(1, 999999999, DBEdit2));
    p->AddRow(QStringLiteral("Faixa Inicial"), DBEdit2);
    DBEdit3 = new Edit(p, QStringLiteral("DBEdit3"));
    DBEdit3->setValidator(new QIntValidator(1, 999999999, DBEdit3));
    p->AddRow(QStringLiteral("Faixa Final"), DBEdit3);
    DBEdit4 = new Edit(p, QStringLiteral("DBEdit4"));
    DBEdit4->setMaxLength(60);
    p->AddRow(QStringLiteral("Motivo"), DBEdit4);
    DBLookupComboBox1 = new ComboBox(p, QStringLiteral("DBLookupComboBox1"));
    p->AddRow(QStringLiteral("Empresa"), DBLookupComboBox1);
    auto *emitente = new QWidget(p);
    auto *linha = new QHBoxLayout(emitente);
    linha->setContentsMargins(0, 0, 0, 0);
    edtEmitente = new Edit(emitente, QStringLiteral("edtEmitente"));
    edtEmitente->setValidator(new QIntValidator(0, 2147483647, edtEmitente));
    // Zero stands for no issuer typed; setarEmitenteDefault replaces it but leaves another code
    // alone.
    edtEmitente->setText(QStringLiteral("0"));
    sbEmitente = new SpeedButton(emitente, QStringLiteral("sbEmitente"), QStringLiteral("..."));
    lblEmitente = new Label(emitente, QStringLiteral("lblEmitente"), QString());
    linha->addWidget(edtEmitente);
    linha->addWidget(sbEmitente);
    linha->addWidget(lblEmitente, 1);
    p->AddRow(QStringLiteral("Emitente"), emitente);
    sbEmitente->OnClick = [this](QObject *s) { sbEmitenteClick(s); };
    // Fires on Enter and on leaving the field, so a typed code is resolved before the clerk
    // reaches the save button with the mouse or Tab.
    connect(edtEmitente, &QLineEdit::editingFinished, this, [this] { edtEmitenteExit(); });
    Construtores::LigaTeclaF3(edtEmitente, sbEmitente);
    // Qt emits activated for a choice made by the user, not for an index set by code, which is why
    // FormShow makes these two calls itself.
    connect(DBLookupComboBox1, &QComboBox::activated, this, [this] {
        setarEmitenteDefault();
        atualizaGrid();
    });

    Q_Inutilizacoes = new Query(QStringLiteral("Data_Base"), this);
    Q_Inutilizacoes->SQL->SetText(QString::fromUtf8(SqlInutilizacoes));
    Q_Empresa = new Query(QStringLiteral("Data_Base"), this);
    Q_Empresa->SQL->SetText(QString::fromUtf8(SqlEmpresas));
    cxGrid1DBTableView1 = new DBGrid(p, QStringLiteral("cxGrid1DBTableView1"), Q_Inutilizacoes);
    for (const auto &[campo, titulo] : {std::pair{"serie", "Série"}, std::pair{"numero_inicial", "Faixa Inicial"},
                                        std::pair{"numero_final", "Faixa Final"}, std::pair{"motivo_formatado", "Motivo"},
                                        std::pair{"data_criacao", "Data"}, std::pair{"numero_protocolo", "Protocolo"},
                                        std::pair{"usuario_criacao", "Usuário"}})
        cxGrid1DBTableView1->AddColumn(QString::fromLatin1(campo), QString::fromUtf8(titulo))->ReadOnly = true;
    p->AddRow(cxGrid1DBTableView1);
}

// The companies are loaded before the issuer is suggested, because setarEmitenteDefault reads the
// chosen company from the combo box.
void TF_Inutilizacao_CTe::FormShow(QObject *Sender)
{
    TF_DetailGrid5::FormShow(Sender);
    novaLinha();
    Q_Empresa->Close();
    Q_Empresa->Open();
    DBLookupComboBox1->clear();
    const int atual = RetornaEmpresa().toString().toInt();
    for (Q_Empresa->First(); !Q_Empresa->Eof(); Q_Empresa->Next()) {
        DBLookupComboBox1->addItem(Q_Empresa->FieldByName(QStringLiteral("razao_social")).AsString(),
                                   Q_Empresa->FieldByName(QStringLiteral("empresa")).AsInteger());
        // The item just added is the last one, so its index is the count less one.
        if (Q_Empresa->FieldByName(QStringLiteral("empresa")).AsInteger() == atual)
            DBLookupComboBox1->SetItemIndex(DBLookupComboBox1->count() - 1);
    }
    setarEmitenteDefault();
    // Needed for a company without a carrier of its own: setarEmitenteDefault then returns before
    // it reaches the grid.
    atualizaGrid();
}

// Draws an id from the sequence at once, so a window closed without saving leaves a gap in the
// numbers. It also forgets the issuer, and verifica refuses until one is resolved again.
void TF_Inutilizacao_CTe::novaLinha()
{
    idCteInutilizacao = qint64(RetornaProximoSequencial(QStringLiteral("KAVRO_FIS.SQ_CTE_INUTILIZACAO")));
    idEntidadeEmit = Variant();
}

// Returns 0 when no company is chosen.
int TF_Inutilizacao_CTe::empresaSelecionada() const
{
    return DBLookupComboBox1->currentIndex() < 0 ? 0 : DBLookupComboBox1->currentData().toInt();
}

// Closed first so that the new issuer takes effect; with none resolved the parameter is null and
// the grid is empty.
void TF_Inutilizacao_CTe::atualizaGrid()
{
    Q_Inutilizacoes->Close();
    Q_Inutilizacoes->ParamByName(QStringLiteral("id_entidade_emit")).SetValue(idEntidadeEmit);
    Q_Inutilizacoes->Open();
}

// Suggests the carrier that has the company's own CNPJ, without overriding an issuer the clerk
// typed.
void TF_Inutilizacao_CTe::setarEmitenteDefault()
{
    // Cleared before the search, so 0 means that the chosen company is no issuing carrier itself;
    // inutiliza then stores the range without a company. The issuer already resolved is left as it
    // is.
    emitenteDefault = 0;
    const Variant id = ValorSQL(SqlEmitenteDaEmpresa, {{"empresa", Variant(empresaSelecionada())}});
    if (id.isNull())
        return;
    idEntidadeEmit = id;
    emitenteDefault = id.toString().toInt();
    // If the company's carrier has id 40 and code 7, a field at "0" becomes "7" and the issuer is
    // 40. If the field already holds "12" it stays, and the call below replaces 40 with the entity
    // of code 12, while emitenteDefault remains 40.
    if (edtEmitente->Text().trimmed().toLongLong() == 0)
        edtEmitente->setText(ValorSQL("SELECT codigo_entidade FROM kavro_ven.entidade WHERE id_entidade = :id", {{"id", id}}).toString());
    edtEmitenteExit();
}

void TF_Inutilizacao_CTe::edtEmitenteExit()
{
    // Blank or non-numeric text converts to 0, the same as no code.
    const qlonglong codigo = edtEmitente->Text().trimmed().toLongLong();
    Query q(QStringLiteral("Data_Base"));
    q.SQL->SetText(QString::fromUtf8(SqlEmitentePorCodigo));
    q.ParamByName(QStringLiteral("codigo")).SetValue(Variant(codigo));
    q.Open();
    if (codigo != 0)
        lblEmitente->SetCaption(q.IsEmpty() ? QString() : q.FieldByName(QStringLiteral("nome")).AsString());
    // A code that is unknown, or whose entity does not issue CT-e, gives a null issuer: the grid
    // empties and verifica refuses to go on.
    idEntidadeEmit = q.IsEmpty() ? Variant() : q.FieldByName(QStringLiteral("id_entidade")).Value();
    atualizaGrid();
}

void TF_Inutilizacao_CTe::sbEmitenteClick(QObject *)
{
    edtEmitente->setFocus();
    // Without a picker, or when it is closed with no choice, the id is null; the field then keeps
    // its code, which is simply resolved again.
    const Variant id = TF_PesquisaGlobal5 ? TF_PesquisaGlobal5->Open(QString::fromUtf8(SqlPesquisaEmitente), 3, 2, 3, pgWordSearch,
                                                                     QStringLiteral("\"Razão Social\""))
                                          : Variant();
    if (!id.isNull())
        edtEmitente->setText(ValorSQL("SELECT codigo_entidade FROM kavro_ven.entidade WHERE id_entidade = :id", {{"id", id}}).toString());
    // The picked id goes into the field as a code and is resolved from there, so picking and
    // typing follow one path to the issuer, its name and the grid.
    edtEmitenteExit();
}

void TF_Inutilizacao_CTe::B_GravaClick(QObject *)
{
    // What the clerk typed is checked before he is asked.
    verifica();
    // verifica leaves by Abort when something is wrong, so the question is asked only for an entry
    // that passed. inutiliza checks again, which covers a call that does not come from this
    // button.
    if (Dialogs::MessageDlg(QStringLiteral("Deseja realmente Inutilizar essa faixa de numeração?"), MsgDlgType::Confirmation, mbYesNo)
        == ModalResult::Yes)
        inutiliza();
}

void TF_Inutilizacao_CTe::verifica()
{
    const QString serie = DBEdit1->Text().trimmed();
    const QString inicial = DBEdit2->Text().trimmed();
    const QString final_ = DBEdit3->Text().trimmed();
    const QString justificativa = DBEdit4->Text();
    // The checks of the NF-e's window, with the issuer's after the series.
    RecusaInutilizacao recusa;
    // The rule is run once and its refusal is held back in recusa, because the issuer's check may
    // have to speak first.
    const bool valido = VerificaInutilizacao(serie, inicial, final_, justificativa, recusa);
    const auto recusaTipada = [&recusa] { Recusa(recusa.mensagem, recusa.aviso ? MsgDlgType::Warning : MsgDlgType::Error); };
    // Only blank fields are reported ahead of the issuer. If the three fields are filled but the
    // range or the reason is refused and no issuer is resolved, the clerk is told about the issuer
    // first.
    if (!valido && (inicial.isEmpty() || final_.isEmpty() || serie.isEmpty()))
        recusaTipada();
    if (idEntidadeEmit.isNull())
        Recusa(QStringLiteral("O Emitente deve ser preenchido!"));
    if (!valido)
        recusaTipada();
}

void TF_Inutilizacao_CTe::inutiliza()
{
    // Outside the try, so a refusal ends with its own box and is not reported a second time by the
    // handler below.
    verifica();
    const QString serie = DBEdit1->Text().trimmed();
    const QString inicial = DBEdit2->Text().trimmed();
    const QString final_ = DBEdit3->Text().trimmed();
    const QString justificativa = DBEdit4->Text();
    const int empresa = empresaSelecionada();
    try {
        Query parametros(QStringLiteral("Data_Base"));
        parametros.SQL->SetText(QString::fromUtf8(SqlParametros));
        parametros.ParamByName(QStringLiteral("empresa")).SetAsInteger(empresa);
        parametros.ParamByName(QStringLiteral("id_entidade_emit")).SetValue(idEntidadeEmit);
        parametros.Open();
        // Empty when the company has no gateway parameters or the issuer's entity is not found, as
        // the query joins both.
        if (parametros.IsEmpty()) {
            Dialogs::MessageDlg(QStringLiteral("Parâmetros não cadastrados para empresa ") + QString::number(empresa)
                                    + QStringLiteral("! Por Favor verifique!"),
                                MsgDlgType::Error, mbOK);
            throw Abort();
        }
        const QString cnpj = parametros.FieldByName(QStringLiteral("cnpj")).AsString();
        // The trip through a number drops a leading zero: "05" is sent as "5", "24" as "24".
        const QString ano = QString::number(parametros.FieldByName(QStringLiteral("ano")).AsString().toInt());
        // The cookie names the issuer's CNPJ, not the company's.
        cliente_.configurarParametrosEdoc(empresa, Variant(cnpj));
        // Recorded only on the gateway's acceptance, with its protocol.
        const DesfechoInutilizacao d = InutilizaFaixa(
            cliente_, QStringLiteral("cte"),
            {{QStringLiteral("Ano"), ano},
             {QStringLiteral("cnpj"), cnpj},
             {QStringLiteral("Serie"), serie},
             {QStringLiteral("CTIni"), inicial},
             {QStringLiteral("CTFin"), final_},
             {QStringLiteral("Justificativa"), justificativa},
             {QStringLiteral("arquivo"), ClienteEdoc::ValorUrl(ArquivoInutilizacaoCTe(ano, cnpj, serie, inicial, final_, justificativa))}},
            [&](const LeituraEdoc &aceita) {
                // Runs only for an accepted request. The range is stored as numbers, and the
                // company only when it has a carrier of its own; otherwise it is null and the
                // issuer alone identifies the row.
                ValorSQL(SqlGrava, {{"id", Variant(idCteInutilizacao)},
                                    {"serie", Variant(serie)},
                                    {"inicial", Variant(inicial.toLongLong())},
                                    {"final", Variant(final_.toLongLong())},
                                    {"motivo", Variant(justificativa)},
                                    {"empresa", emitenteDefault == 0 ? Variant() : Variant(empresa)},
                                    {"protocolo", Variant(aceita.retorno.protocolo)},
                                    {"emitente", idEntidadeEmit}});
            });
        // A refusal is worded from the gateway's full return, other unsuccessful endings from the
        // outcome's own message. Both are thrown before novaLinha and the clearing, so the entry
        // stays in the fields and a new try uses the same id.
        if (d.eh(DesfechoInutilizacao::Fim::Recusada))
            throw Exception(MensagemRecusaInutilizacao(d.leitura.retorno.retorno_completo));
        if (!d.eh(DesfechoInutilizacao::Fim::Inutilizada))
            throw Exception(d.mensagem);
        const RetornoInutilizacaoCTe lido = LeRetornoInutilizacaoCTe(d.leitura.retorno.retorno_completo);
        protocolo = d.leitura.retorno.protocolo;
        retorno = lido.mensagem;
        // novaLinha sets the issuer to null, so it is copied first; the grid is reopened below
        // with the copy and shows the new range among that issuer's.
        const Variant gravado = idEntidadeEmit;
        novaLinha();
        Dialogs::MessageDlg(retorno, MsgDlgType::Information, mbOK);
        // Only the series, the range and the reason are cleared; the company and the issuer's code
        // remain on screen for the next range.
        for (Edit *e : {DBEdit1, DBEdit2, DBEdit3, DBEdit4})
            e->clear();
        Q_Inutilizacoes->Close();
        Q_Inutilizacoes->ParamByName(QStringLiteral("id_entidade_emit")).SetValue(gravado);
        Q_Inutilizacoes->Open();
    } catch (const std::exception &e) {
        Dialogs::MessageDlg(QStringLiteral("Problemas ao inutilizar faixa de numeração!\r") + TraduzErro(e, this).Texto,
                            MsgDlgType::Error, mbOK);
    }
}

} // namespace U_Inutilizacao_CTe
