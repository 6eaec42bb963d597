/*
 * Lists the notes issued in EPEC contingency and sends the ticked ones through the open manager,
 * regenerating them first when asked. The ticks live in the cached rows of Q_Nota; a run copies
 * the ticked ids to the IN-lists, reopens the manager's selection query over them and lets the
 * manager resolve each note. A callback moves this grid and the sent counter along, and the
 * manager's log is copied here at the end. The manager must be open before either action starts.
 */
#include "fiscaldocs/manager/U_eDocContingenciaEPEC.h"

#include "fiscaldocs/manager/U_eDoc.h"
#include "fiscaldocs/manager/U_eDocSQL.h"
#include "foundation/U_KAVRO.h"
#include "foundation/forms/Construtores.h"
#include "platform/db/MarcaLinhas.h"
#include "platform/db/Database.h"
#include "platform/db/OwnTransaction.h"
#include "platform/types/Exception.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/RichEdit.h"

#include <QTextBlock>

#include <algorithm>
#include <QTextCursor>

U_eDoc::TF_eDocContingenciaEPEC *F_eDocContingenciaEPEC = nullptr;

namespace U_eDoc {

namespace {

// Emptied when the form is created and added to by each run, so it gathers the ids of successive
// runs, unlike the documents list, which starts afresh each time.
constexpr int ChaveContingencia = 2;

// The manager's log into `destino`, each line in its own colour.
void copiaLog(const RichEdit &origem, RichEdit &destino)
{
    destino.clear();
    for (QTextBlock b = origem.document()->begin(); b.isValid(); b = b.next()) {
        // A line has one colour here, that of its first fragment. An empty line has no fragment to
        // read, so it is tested first and falls back to black.
        const QColor cor = b.begin().atEnd() ? QColor(Qt::black) : b.begin().fragment().charFormat().foreground().color();
        destino.AppendLines({b.text()}, cor);
    }
}

} // namespace

TF_eDocContingenciaEPEC::TF_eDocContingenciaEPEC(QWidget *Owner) : TF_DetailGrid5(Owner)
{
    using namespace Construtores;
    setObjectName(QStringLiteral("F_eDocContingenciaEPEC"));
    SetCaption(QStringLiteral("Documentos em Contingência EPEC não Autorizados"));
    resize(980, 560);
    // The inherited new-record button becomes the transmit button, and its click handler is
    // replaced below.
    btnTransmitir = B_Novo;
    btnTransmitir->SetCaption(QStringLiteral("&Transmitir"));
    btnTransmitir->SetHint(QString());
    btnTransmitir->OnClick = [this](QObject *s) { btnTransmitirClick(s); };
    // The ticks are the window's own: there is nothing to save.
    B_Grava->OnClick = [this](QObject *) { close(); };
    btnResolver = AddButton(QStringLiteral("btnResolver"), QStringLiteral("&Resolver"));
    btnResolver->OnClick = [this](QObject *s) { btnResolverClick(s); };
    btnLocaliza = AddButton(QStringLiteral("btnLocaliza"), QStringLiteral("&Localiza"));
    btnLocaliza->OnClick = [this](QObject *s) { btnLocalizaClick(s); };

    Panel *p = Client();
    lblEnviados = new Label(p, QStringLiteral("lblEnviados"), QString());
    lblAutorizados = new Label(p, QStringLiteral("lblAutorizados"), QString());
    lblErros = new Label(p, QStringLiteral("lblErros"), QString());
    p->AddRow(Linha(p, {lblEnviados, lblAutorizados, lblErros}));

    Q_Nota = new Query(QStringLiteral("Data_Base"), this);
    Q_Nota->SQL->SetText(QString::fromUtf8(SqlNotasContingenciaEPEC));
    // Ticking edits the sel field of the rows; cached updates keep those edits in memory instead
    // of writing them to the database.
    Q_Nota->SetCachedUpdates(true);
    // The counts are columns of the rows themselves, so they are read again at every opening,
    // including those done by selecionar and executa.
    Q_Nota->AfterOpen += [this](DataSet &q) {
        lblAutorizados->SetCaption(QStringLiteral("Autorizados: ") + q.FieldByName(QStringLiteral("qtd_autorizados")).AsString());
        lblErros->SetCaption(QStringLiteral("Com Erro: ") + q.FieldByName(QStringLiteral("qtd_erros")).AsString());
        mostraEnviados();
    };
    cxGrid1 = gradeDeNotas(p, QStringLiteral("cxGrid1"), Q_Nota, {
        {QStringLiteral("sel"), QString()}, {QStringLiteral("modelo"), QStringLiteral("Mod.")},
        {QStringLiteral("especie"), QStringLiteral("Esp.")}, {QStringLiteral("serie"), QStringLiteral("Serie ")},
        {QStringLiteral("numero_documento"), QStringLiteral("Documento")}, {QStringLiteral("id_nota_fiscal"), QStringLiteral("Chave")},
        {QStringLiteral("modo"), QStringLiteral("Modo ")}, {QStringLiteral("situacao_nota"), QStringLiteral("Situação")},
        {QStringLiteral("codigo_entidade_dest"), QStringLiteral("Destinatário")}, {QStringLiteral("razao"), QStringLiteral("Razão Social")},
        {QStringLiteral("data_emissao"), QStringLiteral("Emissão")}, {QStringLiteral("data_saida_entrada"), QStringLiteral("Saída/Entrada")},
        {QStringLiteral("valor_total"), QStringLiteral("Valor Total")}, {QStringLiteral("categoria"), QStringLiteral("Categoria ")},
        {QStringLiteral("criacao"), QStringLiteral("Usuário Criação")}, {QStringLiteral("chave_acesso"), QStringLiteral("Chave de Acesso")}});
    QWidget *barra = Barra(p);
    b_SelecionarTodos = Botao(barra, QStringLiteral("b_SelecionarTodos"), QStringLiteral("Selecionar Todos"));
    b_DesmarcarTodos = Botao(barra, QStringLiteral("b_DesmarcarTodos"), QStringLiteral("Desmarcar Todos"));
    b_InverterSelecao = Botao(barra, QStringLiteral("b_InverterSelecao"), QStringLiteral("Inverter Seleção"));
    b_SelecionarTodos->OnClick = [this](QObject *) { selecionar(1); };
    b_DesmarcarTodos->OnClick = [this](QObject *) { selecionar(0); };
    b_InverterSelecao->OnClick = [this](QObject *) { selecionar(2); };
    RichProgresso = new RichEdit(p, QStringLiteral("RichProgresso"));
    RichProgresso->setMinimumHeight(90);
    p->AddRow(RichProgresso);
}

void TF_eDocContingenciaEPEC::FormCreate(QObject *Sender)
{
    TF_DetailGrid5::FormCreate(Sender);
    vEnviandoSefaz = false;
    qtdEnvio = 0;
    // Ids left by an earlier window would otherwise stay in the list.
    ExcluiClausulaIn(ChaveContingencia);
}

void TF_eDocContingenciaEPEC::FormShow(QObject *Sender)
{
    TF_DetailGrid5::FormShow(Sender);
    abreLista();
}

TF_eDoc *TF_eDocContingenciaEPEC::gerenciador() const
{
    // The cast gives null both when no manager exists and when the pointer is of another form
    // type, so one test covers both.
    auto *manager = dynamic_cast<TF_eDoc *>(F_eDoc);
    if (!manager)
        throw Exception(QStringLiteral("Gerenciador e-Doc não está aberto."));
    return manager;
}

int TF_eDocContingenciaEPEC::total() const
{
    // The current row carries the count of the whole list; a closed or empty query counts as 0.
    return Q_Nota->Active() && !Q_Nota->IsEmpty() ? Q_Nota->FieldByName(QStringLiteral("qtd_total")).AsInteger() : 0;
}

// Shows, for example, "Documentos Enviados: 2 / 5". The second figure counts the notes listed, not
// those ticked, so a run over two ticked notes out of five ends there.
void TF_eDocContingenciaEPEC::mostraEnviados()
{
    lblEnviados->SetCaption(QStringLiteral("Documentos Enviados: ") + QString::number(qtdEnvio) + QStringLiteral(" / ")
                            + QString::number(total()));
}

void TF_eDocContingenciaEPEC::abreLista()
{
    // An open query has to be closed to run again. Reloading discards the unsaved ticks, but
    // leaves qtdEnvio as it was.
    Q_Nota->Close();
    Q_Nota->Open();
}

// Mode 1 ticks, 2 inverts and any other value unticks every note; the cursor then returns to the
// first row.
void TF_eDocContingenciaEPEC::selecionar(int modo)
{
    if (!Q_Nota->Active())
        Q_Nota->Open();
    MarcaLinhas(*Q_Nota, QStringLiteral("id_nota_fiscal"), QStringLiteral("sel"),
                modo == 2 ? Marcacao::Inverte : (modo == 1 ? Marcacao::Marca : Marcacao::Desmarca));
    Q_Nota->First();
}

// Regenerates one note in a transaction of its own, with the session in replication mode
// meanwhile. Notes done earlier in the same run therefore stay regenerated when a later one fails.
void TF_eDocContingenciaEPEC::regerarNFe(int idNotaFiscal)
{
    Database *base = Database::FindDatabase(QStringLiteral("Data_Base"));
    if (!base)
        throw Exception(QStringLiteral("Banco de dados não conectado."));
    // The functions are called by opening a SELECT, on the same connection as the transaction,
    // because the mode belongs to that session.
    const auto replicacao = [base](const char *sql) {
        Query q(*base);
        q.SQL->SetText(QString::fromLatin1(sql));
        q.Open();
    };
    try {
        OwnTransaction bloco(*base);
        replicacao("SELECT kavro.pkg_rpl__enable_replication_mode()");
        Query q(*base);
        q.SQL->SetText(QString::fromUtf8(SqlRegeraNFeContingencia));
        q.ParamByName(QStringLiteral("p_id_nota_fiscal")).SetAsInteger(idNotaFiscal);
        q.Open();
        replicacao("SELECT kavro.pkg_rpl__disable_replication_mode()");
        bloco.Commit();
    } catch (const std::exception &e) {
        // The mode is the session's: off again whatever failed.
        try {
            // The transaction object is already destroyed when this handler runs, so this call is
            // outside it. Its own failure is swallowed so that the first error is the one
            // reported.
            replicacao("SELECT kavro.pkg_rpl__disable_replication_mode()");
        } catch (...) {
        }
        throw Exception(QString::fromUtf8(e.what()));
    }
}

void TF_eDocContingenciaEPEC::executa(bool regerar)
{
    // Fetched before the buttons are disabled: if it throws, the window is left as it was.
    TF_eDoc *manager = gerenciador();
    btnTransmitir->SetEnabled(false);
    btnResolver->SetEnabled(false);
    vEnviandoSefaz = true;
    // Called on both the normal and the failing path, so that an error cannot leave the buttons
    // disabled or the sending flag set.
    const auto aoFim = [this] {
        btnTransmitir->SetEnabled(true);
        btnResolver->SetEnabled(true);
        vEnviandoSefaz = false;
        RichProgresso->setFocus();
    };
    try {
        if (!Q_Nota->Active())
            Q_Nota->Open();
        Q_Nota->First();
        // These lists are shared with the manager, so its earlier entries are removed before the
        // ticked notes go in.
        ExcluiClausulaIn(ChaveDocumentos);
        ExcluiClausulaIn(ChaveTitulosNFSe);
        for (Q_Nota->First(); !Q_Nota->Eof(); Q_Nota->Next()) {
            if (Q_Nota->FieldByName(QStringLiteral("sel")).AsInteger() != 1)
                continue;
            const Variant id = Q_Nota->FieldByName(QStringLiteral("id_nota_fiscal")).Value();
            // Regeneration comes before the note is listed and before anything is sent. A failure
            // here ends the run with no note handed to the manager.
            if (regerar)
                regerarNFe(id.toInt());
            InsereClausulaIn(ChaveDocumentos, id);
            InsereClausulaIn(ChaveContingencia, id);
        }
        qtdEnvio = 0;
        mostraEnviados();
        RichProgresso->clear();
        RichProgresso->AppendLines({QStringLiteral("Aguarde o processamento em vermelho")}, QColor(Qt::red));
        RichProgresso->setFocus();
        // The manager resolves what IN-list 1 holds: the ticked notes only;
        // this list's cursor and the sent counter follow each note it resolves.
        Query &selecionadas = *manager->Q_NFeSelecionada;
        // The query must be run again to see the ids just inserted.
        selecionadas.Close();
        selecionadas.Open();
        Q_Nota->First();
        manager->resolverNFeFacade(selecionadas, [this](DataSet &nota) {
            Q_Nota->Locate(QStringLiteral("id_nota_fiscal"), nota.FieldByName(QStringLiteral("id_nota_fiscal")).Value());
            // Capped at the list total: with five notes listed, a sixth call still shows 5 / 5.
            qtdEnvio = std::min(qtdEnvio + 1, total());
            mostraEnviados();
        });
        // The copy clears the box first, so the red waiting message gives way to the manager's
        // log; the closing line must come after it.
        copiaLog(*manager->RichProgresso, *RichProgresso);
        RichProgresso->setFocus();
        RichProgresso->AppendLines({QStringLiteral("Processo Concluído")}, QColor(Qt::black));
    } catch (...) {
        aoFim();
        throw;
    }
    aoFim();
}

// Transmitting sends the ticked notes as they are, while resolving regenerates each one first.
void TF_eDocContingenciaEPEC::btnTransmitirClick(QObject *) { executa(false); }
void TF_eDocContingenciaEPEC::btnResolverClick(QObject *) { executa(true); }
void TF_eDocContingenciaEPEC::btnLocalizaClick(QObject *) { abreLista(); }

} // namespace U_eDoc
