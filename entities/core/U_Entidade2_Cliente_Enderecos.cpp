/*
 * Runs the customer window's address tab and the editor for delivery places. Both describe their
 * postal-code fields with a CamposEnderecoCEP, so the same helpers can unlock, fill or refuse an
 * address whether it sits on the customer row or on a delivery row. Leaving a CEP leads either to
 * the web service or to the local tables, depending on UtilizaWebserviceCep, and the two windows
 * share one service object held by the tab. Delivery places are added, changed and deleted through
 * the editor class, after GravaAntesDoFilho has agreed. A refused CEP ends in Abort, so nothing
 * after the refusal runs.
 */
#include "entities/core/U_Entidade2_Cliente_Enderecos.h"

#include "entities/core/Coordenadas.h"
#include "entities/core/EntidadeSQL.h"
#include "entities/core/U_Entidade2.h"
#include "entities/core/U_Entidade2_Detalhe.h"

#include "foundation/U_KAVRO.h"
#include "foundation/forms/Construtores.h"
#include "foundation/forms/U_Controles.h"
#include "foundation/lookups/C_PesquisaGlobal.h"

#include "integrations/U_CEP.h"

#include "platform/types/Exception.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Dialogs.h"


// Points to the delivery editor while AbreLocalEntrega has one open and goes back to null when
// that editor is freed. Deleting a place uses a local editor that is not published here.
TF_Entidade2_Cliente_Local_Entrega *F_Entidade2_Cliente_Local_Entrega = nullptr;

namespace EnderecosClienteSQL {

const char *const LocaisEntrega = R"(SELECT /*PRG#4358*/ L.*
  FROM KAVRO_FIN.LOCAL_ENTREGA L
 WHERE L.CODIGO_CLIENTE = :CODIGO_CLIENTE
 ORDER BY L.SEQUENCIAL_LOCAL_ENTREGA)";

// The static is built on the first call and the same object is returned from then on.
const TabelaGravada &TabelaLocalEntrega()
{
    static const TabelaGravada t{
        "KAVRO_FIN.LOCAL_ENTREGA",
        {"SEQUENCIAL_LOCAL_ENTREGA"},
        {{"CODIGO_CLIENTE"}, {"CODIGO_LOCAL"}, {"CEP"}, {"ENDERECO"}, {"NUMERO"}, {"BAIRRO"}, {"CIDADE"}, {"UF"},
         {"CODIGO_CIDADE"}, {"TELEFONE"}, {"CNPJ_COBRANCA"}, {"INSCRICAO_ESTADUAL"}, {"NUMERO_MATRICULA"},
         {"ITINERARIO"}, {"RAZAO_SOCIAL"}, {"LATITUDE"}, {"LONGITUDE"}, {"PONTO_REFERENCIA"}}};
    return t;
}

} // namespace EnderecosClienteSQL

namespace {

using namespace Construtores;

const QColor CorMenu(0xF0, 0xF0, 0xF0);

// The local list of postal codes the CEP searches offer.
const char *const PesquisaCEP = "SELECT /*PRG#4358*/ CEP.CEP \"CEP\", CEP.LOGRADOURO \"Logradouro\",  C.DESCRICAO "
                                "\"Cidade\", C.UF \"Estado\"  FROM KAVRO_FIN.CEP, KAVRO_FIN.CIDADE C  WHERE "
                                "CEP.CODIGO_CIDADE = C.ID_CIDADE";

// Only the Base role changes, which is the background of the text area; the rest of the palette
// stays as the widget had it.
void pinta(QWidget *w, bool habilitado)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, habilitado ? QColor(Qt::white) : CorMenu);
    w->setPalette(p);
}

// A null, disabled or hidden control is skipped, so callers can ask for the focus without checking
// the state first. This matters when the address is filled while its tab is not the one on show.
void foca(QWidget *w)
{
    if (w && w->isEnabled() && w->isVisible())
        FocaControle(w);
}

// Callers use the result without a null check, because a closed entity window ends the operation
// with an exception here.
TF_Entidade2_Detalhe &entidade()
{
    if (!F_Entidade2_Detalhe)
        throw Exception(QStringLiteral("A janela da entidade não está aberta."));
    return *F_Entidade2_Detalhe;
}

bool entidadeEstrangeira()
{
    return entidade().qryEntidade->FieldByName(QStringLiteral("TIPO_ENTIDADE")).AsString() == QLatin1String("E");
}

// Insert counts as editing too, so a new row and a row being changed are treated alike.
bool editando(const DataSet *d)
{
    return d->State() == DataSetState::Edit || d->State() == DataSetState::Insert;
}

// The column is looked up in the record carried by the group, which is what lets one routine write
// CEP_COBRANCA on the customer and CEP on a delivery place.
Field &campo(const CamposEnderecoCEP &c, const char *coluna)
{
    return c.Registro->FieldByName(QLatin1String(coluna));
}

// A failure of the service ends the exit with its message; the focus stays on the CEP.
void recusaCEP(const CamposEnderecoCEP &c, int resultado, bool avisaNaoEncontrado)
{
    // The focus moves before the message is shown. This function ends by throwing Abort, and
    // callers depend on that: they go on to use the service's data right after the call without a
    // return of their own. With avisaNaoEncontrado false, a missing CEP would be refused without a
    // message.
    foca(c.EditCep);
    if (resultado == CEP_NAO_ENCONTRADO) {
        if (avisaNaoEncontrado)
            Dialogs::MessageDlg(QStringLiteral("CEP não encontrado!"), MsgDlgType::Warning, mbOK);
    } else {
        Dialogs::MessageDlg(QStringLiteral("Falha na Comunicação!"), MsgDlgType::Error, mbOK);
    }
    throw Abort();
}

// Both branches run the same query with the same arguments; global5 only picks which search form
// runs it. Callers take a null result to mean that nothing was chosen.
Variant pesquisaLocal(bool global5)
{
    const QString sql = QString::fromUtf8(PesquisaCEP);
    if (global5)
        return TF_PesquisaGlobal5->Open(sql, 1, 3, 1, pgWordSearch);
    return TF_PesquisaGlobal2->Open(sql, 1, 3, 1, pgWordSearch);
}

} // namespace

// --- The postal-code exit shared by the address groups -----------------------------------------

void HabilitaEnderecoCEP(const CamposEnderecoCEP &C, bool Endereco, bool Bairro)
{
    // Enabled state, read-only state and colour change together, so a locked field also looks
    // locked.
    const std::pair<DBEdit *, bool> editaveis[] = {{C.EditEndereco, Endereco}, {C.EditBairro, Bairro}};
    for (const auto &[e, habilita] : editaveis) {
        e->setEnabled(habilita);
        e->SetReadOnly(!habilita);
        pinta(e, habilita);
    }
    // City and state stay locked whatever the two flags say, since they are meant to follow from
    // the CEP. Code that needs them open, such as the delivery editor for a foreign customer, has
    // to unlock them itself afterwards.
    for (DBEdit *e : {C.EditCidade, C.EditUF}) {
        e->setEnabled(false);
        e->SetReadOnly(true);
    }
}

void PreencheEnderecoCEP(const CamposEnderecoCEP &C, const TDadosCEP &Dados)
{
    // All four columns are overwritten, even with blanks, so nothing from the previous CEP
    // survives next to the new one. The CEP column itself is not written here; a caller that got
    // the code from a search must store it.
    const std::pair<const char *, const QString *> valores[] = {
        {C.Endereco, &Dados.Endereco}, {C.Bairro, &Dados.Bairro}, {C.Cidade, &Dados.Municipio}, {C.UF, &Dados.UF}};
    for (const auto &[coluna, v] : valores)
        campo(C, coluna).SetAsString(*v);
    // Only what the service left blank can be typed. If it returns no street and the district
    // "Centro", the street opens for typing and the district is locked; if it returns both, both
    // are locked.
    HabilitaEnderecoCEP(C, Dados.Endereco.trimmed().isEmpty(), Dados.Bairro.trimmed().isEmpty());
    // The number is not among the values filled above, so it is the next thing to type.
    foca(C.EditNumero);
}

bool CidadeDoCEPLocal(const CamposEnderecoCEP &C, int AprovacaoLimiteCredito)
{
    const QString cep = campo(C, C.Cep).AsString();
    Query q(QStringLiteral("Data_Base"));
    q.SQL.SetText(QString::fromUtf8(EntidadeSQL::CepCidade));
    q.ParamByName(QStringLiteral("CEP")).SetAsString(cep);
    q.Open();
    // A row can come back with a null city name, so finding a row is not enough; the name must be
    // there too.
    const bool comCidade = !q.IsEmpty() && !q.FieldByName(QStringLiteral("DESCRICAO")).IsNull();
    // With AprovacaoLimiteCredito at 1 the columns are written even when no city was found, which
    // blanks them. With another value the old ones stay. For a row holding "Santos" and "SP" and
    // an unknown CEP, 1 leaves both blank, while 0 keeps "Santos" and "SP".
    if (AprovacaoLimiteCredito == 1 || comCidade) {
        campo(C, C.Cidade).SetAsString(comCidade ? q.FieldByName(QStringLiteral("DESCRICAO")).AsString() : QString());
        campo(C, C.UF).SetAsString(comCidade ? q.FieldByName(QStringLiteral("UF")).AsString() : QString());
    }
    // A blank CEP gives no warning, yet the result is still false, so callers cannot read false as
    // "the user was warned".
    if (!cep.trimmed().isEmpty() && !comCidade)
        Dialogs::MessageDlg(QStringLiteral("CEP Inválido!!"), MsgDlgType::Warning, mbOK);
    return comCidade;
}

// --- The tab -----------------------------------------------------------------------------------

void CriaEnderecosCliente(TF_Entidade2_Cliente &Janela)
{
    new EnderecosCliente(Janela);
}

EnderecosCliente::EnderecosCliente(TF_Entidade2_Cliente &Janela) : ParteCliente(Janela)
{
    setObjectName(QStringLiteral("EnderecosCliente"));
    // The query is created before the controls because the grid below is bound to it.
    qryLocalEntrega = Consulta(this, QStringLiteral("qryLocalEntrega"), QString::fromUtf8(EnderecosClienteSQL::LocaisEntrega),
                               EnderecosClienteSQL::TabelaLocalEntrega());
    // The masks are set after each opening, when the fields can be looked up on the open dataset.
    qryLocalEntrega->AfterOpen += [](DataSet &q) {
        q.FieldByName(QStringLiteral("UF")).SetEditMask(QStringLiteral(">ll"));
        q.FieldByName(QStringLiteral("CEP")).SetEditMask(QStringLiteral("00000\\-000;1;_"));
    };
    // The key is drawn when the insert starts, not when it is saved. The place's code starts out
    // as the same number in text form: sequence 57 gives CODIGO_LOCAL "57".
    qryLocalEntrega->AfterInsert += [this](DataSet &q) {
        q.FieldByName(QStringLiteral("CODIGO_CLIENTE")).SetValue(CodigoCliente());
        const Variant seq = RetornaProximoSequencial(QStringLiteral("KAVRO_FIN.SQ_LOCAL_ENTREGA"));
        q.FieldByName(QStringLiteral("SEQUENCIAL_LOCAL_ENTREGA")).SetValue(seq);
        q.FieldByName(QStringLiteral("CODIGO_LOCAL")).SetAsString(seq.toString());
    };

    TabSheet *ts = Janela.Aba(AbaCliente::Enderecos);
    // Text is forced to upper case unless the caller says otherwise; the e-mail fields ask for
    // lower case.
    auto edita = [](Panel *pai, const char *nome, const char *rotulo, const char *coluna,
                    EditCharCase caixa = EditCharCase::UpperCase) {
        DBEdit *e = Campo(pai, QLatin1String(nome), QString::fromUtf8(rotulo), QLatin1String(coluna));
        e->SetCharCase(caixa);
        return e;
    };
    // The handler is passed as a member pointer, so the billing and main address groups share this
    // code and differ only in the method called.
    auto mapa = [this](Panel *pai, const char *nome, void (EnderecosCliente::*clique)()) {
        QWidget *barra = Barra(pai);
        SpeedButton *b = Botao(barra, QLatin1String(nome), QStringLiteral("Mapa"), QStringLiteral("Visualizar Localização"));
        b->OnClick = [this, clique](QObject *) { (this->*clique)(); };
        return b;
    };

    // "Cobrança"
    Panel *cobranca = Grupo(ts, QStringLiteral("Cobrança"));
    dbeCEP = new DBEdit(cobranca, QStringLiteral("dbeCEP"), nullptr, QStringLiteral("CEP_COBRANCA"));
    dbeCEP->SetCharCase(EditCharCase::UpperCase);
    sbPesquisaCEP = new SpeedButton(cobranca, QStringLiteral("sbPesquisaCEP"), QStringLiteral("..."));
    btnPesquisaCEPCobranca = new SpeedButton(cobranca, QStringLiteral("btnPesquisaCEPCobranca"), QStringLiteral("CEP..."));
    btnPesquisaCEPCobranca->SetHint(QStringLiteral("Pesquisar CEP"));
    cobranca->AddRow(QStringLiteral("CEP"), Linha(cobranca, {dbeCEP, sbPesquisaCEP, btnPesquisaCEPCobranca}));
    // F3 in the billing CEP presses the service's (or the local) search only.
    LigaTeclaF3(dbeCEP, btnPesquisaCEPCobranca);
    dbeEndereco = edita(cobranca, "dbeEndereco", "Endereço", "ENDERECO_COBRANCA");
    DBENUMERO = edita(cobranca, "DBENUMERO", "Número", "NUMERO_COBRANCA");
    dbeBairro = edita(cobranca, "dbeBairro", "Bairro", "BAIRRO_COBRANCA");
    dbeCidade = edita(cobranca, "dbeCidade", "Cidade", "CIDADE_COBRANCA");
    dbeUF = edita(cobranca, "dbeUF", "UF", "UF_COBRANCA");
    edita(cobranca, "dbeCaixaPostalCobranca", "Caixa Postal", "CAIXA_POSTAL_COBRANCA");
    edita(cobranca, "dbeFoneCobranca", "Fone", "FONE_COBRANCA");
    edita(cobranca, "dbeFaxCobranca", "Fax", "FAX_COBRANCA");
    edita(cobranca, "dbeEmailCobranca", "E-mail", "E_MAIL_COBRANCA", EditCharCase::LowerCase);
    edita(cobranca, "dbeCNPJCobranca", "CNPJ", "CNPJ_COBRANCA");
    edita(cobranca, "dbePontoReferenciaCobranca", "Ponto de Referência", "PONTO_REFERENCIA_COBRANCA");
    dbeLatitudeCobranca = edita(cobranca, "dbeLatitudeCobranca", "Latitude", "LATITUDE_COBRANCA");
    dbeLongitudeCobranca = edita(cobranca, "dbeLongitudeCobranca", "Longitude", "LONGITUDE_COBRANCA");
    btnMapsCobranca = mapa(cobranca, "btnMapsCobranca", &EnderecosCliente::btnMapsCobrancaClick);
    for (DBEdit *e : {dbeCidade, dbeUF})
        e->setEnabled(false);
    dbeCEP->OnExit = [this](QObject *) { dbeCEPExit(); };
    sbPesquisaCEP->OnClick = [this](QObject *) { sbPesquisaCEPClick(); };
    btnPesquisaCEPCobranca->OnClick = [this](QObject *) { btnPesquisaCEPCobrancaClick(); };

    // "Local de Entrega"
    Panel *locais = Grupo(ts, QStringLiteral("Local de Entrega"));
    grd_LocalEntrega = new DBGrid(locais, QStringLiteral("grd_LocalEntrega"), qryLocalEntrega);
    const std::pair<const char *, const char *> colunas[] = {
        {"CODIGO_LOCAL", "Local"}, {"UF", "UF"},       {"ENDERECO", "Endereço"}, {"NUMERO", "Número"},
        {"BAIRRO", "Bairro"},      {"CIDADE", "Cidade"}, {"CEP", "CEP"},         {"TELEFONE", "Telefone"},
        {"CNPJ_COBRANCA", "CNPJ Cobrança"}, {"LATITUDE", "Latitude"}, {"LONGITUDE", "Longitude"}};
    for (const auto &[coluna, titulo] : colunas)
        grd_LocalEntrega->AddColumn(QLatin1String(coluna), QString::fromUtf8(titulo), 90);
    // Places are not typed into the grid; they change through the buttons below, which open the
    // editor.
    grd_LocalEntrega->SetReadOnly(true);
    locais->AddRow(grd_LocalEntrega);
    QWidget *botoes = Barra(locais);
    SpeedButton2 = Botao(botoes, QStringLiteral("SpeedButton2"), QStringLiteral("&Adiciona"));
    SpeedButton4 = Botao(botoes, QStringLiteral("SpeedButton4"), QStringLiteral("&Modifica"));
    SpeedButton5 = Botao(botoes, QStringLiteral("SpeedButton5"), QStringLiteral("&Exclui"));
    view_LocalEntregaLocalizacao = Botao(botoes, QStringLiteral("view_LocalEntregaLocalizacao"), QStringLiteral("Mapa"),
                                         QStringLiteral("Visualizar Localização"));
    SpeedButton2->OnClick = [this](QObject *) { sbInsLocalEntregaClick(); };
    SpeedButton4->OnClick = [this](QObject *) { sbEditLocalEntregaClick(); };
    SpeedButton5->OnClick = [this](QObject *) { sbDelLocalEntregaClick(); };
    view_LocalEntregaLocalizacao->OnClick = [this](QObject *) { view_LocalEntregaLocalizacaoClick(); };
    Janela.AtalhosGrade(grd_LocalEntrega, SpeedButton2, SpeedButton4, SpeedButton5);
    dbeHorarioEntrega = edita(locais, "dbeHorarioEntrega", "Horário de Entrega", "HORARIO_ENTREGA");

    // "Principal": the entity's address, shown only.
    Panel *principal = Grupo(ts, QStringLiteral("Principal"));
    const std::pair<const char *, const char *> copiados[] = {{"ENDERECO", "Endereço"}, {"NUMERO", "Número"},
                                                              {"BAIRRO", "Bairro"},     {"CIDADE", "Cidade"},
                                                              {"UF", "UF"},             {"CEP", "Cep"}};
    // Each edit gets a distinct name, such as dbePrincipal_CEP. The joined text is a temporary
    // that lives until the end of this statement, which covers the call that reads its pointer.
    // Only the six columns of this table are disabled here; the fields created after the loop are
    // not.
    for (const auto &[coluna, rotulo] : copiados)
        edita(principal, (QByteArray("dbePrincipal_") + coluna).constData(), rotulo, coluna)->setEnabled(false);
    edita(principal, "dbeEmailPrincipal", "E-Mail", "E_MAIL", EditCharCase::LowerCase);
    edita(principal, "dbeFonePrincipal", "Fone", "FONE");
    edita(principal, "dbeFaxPrincipal", "Fax", "FAX");
    edita(principal, "dbeCaixaPostalPrincipal", "Caixa Postal", "CAIXA_POSTAL");
    edita(principal, "dbePontoReferencia", "Ponto de Referência", "PONTO_REFERENCIA");
    dbeLatitude = edita(principal, "dbeLatitude", "Latitude", "LATITUDE");
    dbeLongitude = edita(principal, "dbeLongitude", "Longitude", "LONGITUDE");
    btnMapsPrincipal = mapa(principal, "btnMapsPrincipal", &EnderecosCliente::btnMapsPrincipalClick);

    for (DBEdit *e : {dbeLatitudeCobranca, dbeLongitudeCobranca, dbeLatitude, dbeLongitude})
        LimitaCoordenada(e);
}

EnderecosCliente::~EnderecosCliente() = default;

// The service object is created on first use, so a session that asks for no CEP does without it.
// The delivery editor calls this method too, and so works with the same object.
UsoJanelaCEP &EnderecosCliente::ServicoCEP()
{
    if (!cep_)
        cep_ = std::make_unique<UsoJanelaCEP>(nullptr);
    return *cep_;
}

void EnderecosCliente::Abre()
{
    AbreLista(qryLocalEntrega);
}

// Viewing stays possible while the customer is not being edited: the grid can be browsed and the
// map buttons work. Of the controls handled here, only the CEP search follows Editavel. City and
// state are locked again on each call, in case something enabled them.
void EnderecosCliente::Habilita(bool Editavel)
{
    grd_LocalEntrega->setEnabled(true);
    grd_LocalEntrega->SetReadOnly(true);
    btnPesquisaCEPCobranca->setEnabled(Editavel);
    for (SpeedButton *b : {btnMapsCobranca, btnMapsPrincipal, view_LocalEntregaLocalizacao})
        b->setEnabled(true);
    for (DBEdit *e : {dbeCidade, dbeUF}) {
        e->setEnabled(false);
        e->SetReadOnly(true);
    }
}

// A new customer may already have a billing CEP when the tab is entered, so the exit runs as if
// the user had just left the field. Abort is swallowed because the refusal has already shown its
// message and must not stop the user from entering the tab; other exceptions still pass through.
void EnderecosCliente::Entra(TabSheet *Aba)
{
    if (Aba == janela.Aba(AbaCliente::Enderecos) && janela.qryCliente->State() == DataSetState::Insert)
        try {
            dbeCEPExit();
        } catch (const Abort &) {
        }
}

// The values are matched by position: record, columns, then edits, with the number edit last.
// Swapping two columns or two edits would still compile but would fill the wrong field.
CamposEnderecoCEP EnderecosCliente::Cobranca() const
{
    return {janela.qryCliente, "CEP_COBRANCA", "ENDERECO_COBRANCA", "BAIRRO_COBRANCA", "CIDADE_COBRANCA", "UF_COBRANCA",
            dbeCEP, dbeEndereco, dbeBairro, dbeCidade, dbeUF, DBENUMERO};
}

void EnderecosCliente::dbeCEPExit()
{
    // Leaving the field while only viewing must not write to the record, so nothing is looked up
    // then.
    if (!janela.Editando())
        return;
    const CamposEnderecoCEP c = Cobranca();
    const TConfigEntidade cfg = entidade().Config();
    const QString cep = campo(c, c.Cep).AsString();
    if (cfg.UtilizaWebserviceCep != 1) {
        HabilitaEnderecoCEP(c, true, true);
        // The street is filled only when it is blank, so one that was typed is kept. With the
        // street "Rua A" already there, a new valid CEP changes at most the city and state.
        if (!cep.trimmed().isEmpty() && janela.ValidaCEP(cep) && campo(c, c.Endereco).AsString().trimmed().isEmpty()) {
            const Variant rua = RetornaValorCampo(QStringLiteral("KAVRO_FIN.CEP"), QStringLiteral("LOGRADOURO"),
                                                  QStringLiteral("CEP"), QString(), cep);
            if (!rua.isNull())
                campo(c, c.Endereco).SetAsString(rua.toString());
        }
        CidadeDoCEPLocal(c, cfg.AprovacaoLimiteCredito);
        return;
    }
    const bool estrangeira = entidadeEstrangeira();
    TF_CEP *servico = ServicoCEP().Janela();
    const int r = servico->Consulta(cep);
    // A foreign customer's code may well be unknown to the service, so the exit ends quietly and
    // keeps what was typed. A communication failure is still refused, for foreign customers as
    // well.
    if (r == CEP_NAO_ENCONTRADO && estrangeira)
        return;
    if (r != CEP_ENCONTRADO)
        recusaCEP(c, r, true);
    PreencheEnderecoCEP(c, servico->Dados);
}

void EnderecosCliente::sbPesquisaCEPClick()
{
    foca(dbeCEP);
    const Variant escolhido = pesquisaLocal(true);
    if (escolhido.isNull())
        return;
    // The record must be in edit state before the field is set, and dbeCEPExit also does nothing
    // outside it. A dismissed search has already returned above, so it does not put the record
    // into editing.
    if (!janela.Editando())
        janela.qryCliente->Edit();
    janela.qryCliente->FieldByName(QStringLiteral("CEP_COBRANCA")).SetValue(escolhido);
    // Setting the column from code is not the same as leaving the edit, so the lookup is started
    // by hand.
    dbeCEPExit();
}

void EnderecosCliente::btnPesquisaCEPCobrancaClick()
{
    // F3 on the CEP also leads to this button, so its enabled state, which Habilita controls, is
    // checked here as well.
    if (!btnPesquisaCEPCobranca->isEnabled())
        return;
    if (entidade().Config().UtilizaWebserviceCep != 1) {
        sbPesquisaCEPClick();
        return;
    }
    TF_CEP *servico = ServicoCEP().Janela();
    const int r = servico->Pesquisa();
    // Cancelling is handled before Edit, so closing the search leaves the record as it was. From
    // here on the record is in editing even if the search result is refused.
    if (r == CEP_PESQUISA_CANCELADA)
        return;
    if (!janela.Editando())
        janela.qryCliente->Edit();
    const CamposEnderecoCEP c = Cobranca();
    if (r != CEP_ENCONTRADO) {
        if (r == CEP_NAO_ENCONTRADO && entidadeEstrangeira())
            return;
        recusaCEP(c, r, true);
    }
    // PreencheEnderecoCEP leaves the CEP column alone, so the code found by the search is stored
    // first.
    campo(c, c.Cep).SetAsString(servico->Dados.CEP);
    PreencheEnderecoCEP(c, servico->Dados);
}

// --- Delivery places ---------------------------------------------------------------------------

void EnderecosCliente::AbreLocalEntrega(bool Novo)
{
    // A false answer ends the operation before any window is created or published.
    if (!GravaAntesDoFilho(qryLocalEntrega))
        return;
    auto *janelaLocal = new TF_Entidade2_Cliente_Local_Entrega(*this);
    F_Entidade2_Cliente_Local_Entrega = janelaLocal;
    // The guard's destructor runs on every way out, including an exception thrown while the editor
    // is in use. It clears the global only if it still points to this editor, so a pointer
    // published later by another opening would be left alone.
    struct Libera {
        TF_Entidade2_Cliente_Local_Entrega *f;
        ~Libera()
        {
            f->Free();
            if (F_Entidade2_Cliente_Local_Entrega == f)
                F_Entidade2_Cliente_Local_Entrega = nullptr;
        }
    } libera{janelaLocal};
    // The lambda captures the locals by reference, so it must have finished before this method
    // returns and the guard frees the window.
    OperaFilho(qryLocalEntrega, [&] {
        if (Novo)
            janelaLocal->NovoRegistro(qryLocalEntrega);
        else
            janelaLocal->AlteraRegistro(qryLocalEntrega);
    });
}

void EnderecosCliente::sbInsLocalEntregaClick()
{
    if (SpeedButton2->isEnabled())
        AbreLocalEntrega(true);
}

void EnderecosCliente::sbEditLocalEntregaClick()
{
    // With no place in the list there is nothing to change, and the request is dropped without a
    // message. Deletion, by contrast, tells the user.
    if (SpeedButton4->isEnabled() && !qryLocalEntrega->IsEmpty())
        AbreLocalEntrega(false);
}

void EnderecosCliente::sbDelLocalEntregaClick()
{
    if (!SpeedButton5->isEnabled())
        return;
    if (!qryLocalEntrega->Active() || qryLocalEntrega->IsEmpty()) {
        Dialogs::MessageBox(QStringLiteral("Não existe nenhum registro para ser excluído!"), QStringLiteral(".:: Advertência ::."),
                            MsgDlgType::Warning, mbOK);
        return;
    }
    if (!GravaAntesDoFilho(qryLocalEntrega))
        return;
    // The editor is needed only for its ExcluiRegistro, so it lives on the stack and goes away
    // with this method. The global pointer is not set for it.
    TF_Entidade2_Cliente_Local_Entrega janelaLocal(*this);
    OperaFilho(qryLocalEntrega, [&] { janelaLocal.ExcluiRegistro(qryLocalEntrega); });
}

// The coordinates are read from the dataset's current row rather than from the edits, and are
// passed on as text without any check here.
void EnderecosCliente::btnMapsCobrancaClick()
{
    MostraMapa(janela.qryCliente->FieldByName(QStringLiteral("LATITUDE_COBRANCA")).AsString(),
               janela.qryCliente->FieldByName(QStringLiteral("LONGITUDE_COBRANCA")).AsString());
}

void EnderecosCliente::btnMapsPrincipalClick()
{
    MostraMapa(janela.qryCliente->FieldByName(QStringLiteral("LATITUDE")).AsString(),
               janela.qryCliente->FieldByName(QStringLiteral("LONGITUDE")).AsString());
}

void EnderecosCliente::view_LocalEntregaLocalizacaoClick()
{
    // Without a current row there are no coordinates to read, so the click does nothing.
    if (!qryLocalEntrega->Active() || qryLocalEntrega->IsEmpty())
        return;
    MostraMapa(qryLocalEntrega->FieldByName(QStringLiteral("LATITUDE")).AsString(),
               qryLocalEntrega->FieldByName(QStringLiteral("LONGITUDE")).AsString());
}

// --- "Local de entrega" ------------------------------------------------------------------------

TF_Entidade2_Cliente_Local_Entrega::TF_Entidade2_Cliente_Local_Entrega(EnderecosCliente &Enderecos, QWidget *Owner)
    : TF_DetailGrid2(Owner), enderecos_(Enderecos)
{
    // The editor keeps only a reference to the address tab and uses it for the CEP service and the
    // document masks, so the tab must outlive the editor.
    setObjectName(QStringLiteral("TF_Entidade2_Cliente_Local_Entrega"));
    SetCaption(QStringLiteral("Local de entrega"));
    Panel *p = Client();
    auto edita = [p](const char *nome, const char *rotulo, const char *coluna) {
        DBEdit *e = Campo(p, QLatin1String(nome), QString::fromUtf8(rotulo), QLatin1String(coluna));
        e->SetCharCase(EditCharCase::UpperCase);
        return e;
    };
    dbeCEP = new DBEdit(p, QStringLiteral("dbeCEP"), nullptr, QStringLiteral("CEP"));
    dbeCEP->SetCharCase(EditCharCase::UpperCase);
    p->AddRow(QStringLiteral("CEP"), Linha(p, {dbeCEP}));
    sbPesquisaCEP = BotaoDePesquisa(dbeCEP);
    sbPesquisaCEP->setObjectName(QStringLiteral("sbPesquisaCEP"));
    dbeEndereco = edita("dbeEndereco", "Endereço", "ENDERECO");
    DBENUMERO = edita("DBENUMERO", "Número", "NUMERO");
    DBENUMERO->setMaxLength(20);
    dbeBairro = edita("dbeBairro", "Bairro", "BAIRRO");
    dbeCidade = edita("dbeCidade", "Cidade", "CIDADE");
    dbeUF = edita("dbeUF", "UF", "UF");
    edita("dbeTelefone", "Telefone", "TELEFONE");
    Label1 = new Label(p, QStringLiteral("Label1"), QStringLiteral("CNPJ"));
    dbeCnpj = new DBEdit(p, QStringLiteral("dbeCnpj"), nullptr, QStringLiteral("CNPJ_COBRANCA"));
    dbeCnpj->SetCharCase(EditCharCase::UpperCase);
    p->AddRow(Linha(p, {Label1, dbeCnpj}));
    dbeInscricaoEstadual = edita("dbeInscricaoEstadual", "Inscrição Estadual", "INSCRICAO_ESTADUAL");
    edita("dbeItinerario", "Itinerário / Observações", "ITINERARIO");
    edita("dbeNumeroMatricula", "Número Matrícula", "NUMERO_MATRICULA");
    edita("dbeRazaoSocial", "Razão Social", "RAZAO_SOCIAL");
    dbeLatitude = edita("dbeLatitude", "Latitude", "LATITUDE");
    dbeLongitude = edita("dbeLongitude", "Longitude", "LONGITUDE");
    edita("dbePontoReferencia", "Ponto de Referência", "PONTO_REFERENCIA");
    for (DBEdit *e : {dbeLatitude, dbeLongitude})
        LimitaCoordenada(e);
    // Same rule as on the billing address: city and state start locked. dbeCEPExit opens them for
    // a foreign customer when the web service is on.
    for (DBEdit *e : {dbeCidade, dbeUF}) {
        e->setEnabled(false);
        e->SetReadOnly(true);
    }
    dbeCEP->OnExit = [this](QObject *) { dbeCEPExit(); };
    sbPesquisaCEP->OnClick = [this](QObject *) { sbPesquisaCEPClick(); };
    FirstTabField = dbeCEP;
}

// The order must match the one used in Cobranca. MainTable is read at each call and may be null,
// so code that goes on to touch the columns has to check it first; locking or unlocking the edits
// does not need it.
CamposEnderecoCEP TF_Entidade2_Cliente_Local_Entrega::Campos() const
{
    return {MainTable, "CEP", "ENDERECO", "BAIRRO", "CIDADE", "UF", dbeCEP, dbeEndereco, dbeBairro, dbeCidade, dbeUF, DBENUMERO};
}

void TF_Entidade2_Cliente_Local_Entrega::FormShow(QObject *Sender)
{
    TF_DetailGrid2::FormShow(Sender);
    const TConfigEntidade cfg = entidade().Config();
    const bool estrangeira = entidadeEstrangeira();
    // Street and district start open for a foreign customer or when the service setting is 0.
    // Otherwise they stay locked until a CEP lookup shows which of them came back blank.
    const bool livre = estrangeira || cfg.UtilizaWebserviceCep == 0;
    HabilitaEnderecoCEP(Campos(), livre, livre);
    // The document of the place by the entity's legal form; a foreign
    // customer's place shows its state registration, without mask.
    const QString tipo = entidade().qryEntidade->FieldByName(QStringLiteral("TIPO_ENTIDADE")).AsString();
    QString rotulo = QStringLiteral("Insc. Estadual");
    QString mascara;
    if (!estrangeira) {
        // A blank entity type is treated as J, which also keeps at(0) from being called on an
        // empty string.
        const TLayoutTipoPessoa l = LayoutTipoPessoa(tipo.isEmpty() ? QChar(u'J') : tipo.at(0), cfg);
        const bool fisica = tipo == QLatin1String("F");
        // For a company that is not abroad, type F gives the CPF label and mask, and the other
        // types reaching this point, blank included, give those of the CNPJ. For a company abroad,
        // label and mask both come from the layout of the entity type.
        if (!cfg.EmpresaNoExterior()) {
            rotulo = fisica ? QStringLiteral("CPF") : QStringLiteral("CNPJ");
            mascara = fisica ? enderecos_.Janela().MASK_CPF : enderecos_.Janela().MASK_CNPJ;
        } else {
            rotulo = l.RotuloDocumento;
            mascara = l.MascaraDocumento;
        }
    }
    Label1->SetCaption(rotulo);
    // The mask belongs to the dataset's field, not to this window, so it is set at each showing to
    // suit the current entity. The label is set even when the dataset is closed.
    if (MainTable && MainTable->Active())
        MainTable->FieldByName(QStringLiteral("CNPJ_COBRANCA")).SetEditMask(mascara);
}

void TF_Entidade2_Cliente_Local_Entrega::dbeCEPExit()
{
    if (!MainTable || !editando(MainTable))
        return;
    const CamposEnderecoCEP c = Campos();
    const TConfigEntidade cfg = entidade().Config();
    const bool estrangeira = entidadeEstrangeira();
    // With the service on, a foreign customer's place is not looked up at all: the address is
    // typed by hand. The four edits are opened here directly because HabilitaEnderecoCEP would
    // keep city and state locked. The billing address differs, as it does ask the service and only
    // tolerates a missing code.
    if (estrangeira && cfg.UtilizaWebserviceCep == 1) {
        for (DBEdit *e : {dbeEndereco, dbeBairro, dbeCidade, dbeUF}) {
            e->setEnabled(true);
            e->SetReadOnly(false);
            pinta(e, true);
        }
        return;
    }
    const QString cep = campo(c, c.Cep).AsString();
    if (cfg.UtilizaWebserviceCep == 1) {
        TF_CEP *servico = enderecos_.ServicoCEP().Janela();
        const int r = servico->Consulta(cep);
        // recusaCEP throws, so the fill below runs only with data from a successful lookup.
        if (r != CEP_ENCONTRADO)
            recusaCEP(c, r, true);
        PreencheEnderecoCEP(c, servico->Dados);
        return;
    }
    HabilitaEnderecoCEP(c, true, true);
    // As on the billing address, a street already typed is kept. A foreign customer's place gets
    // no street from the local table, though the city lookup below still runs for it.
    if (!cep.trimmed().isEmpty() && !estrangeira && campo(c, c.Endereco).AsString().trimmed().isEmpty()) {
        const Variant rua = RetornaValorCampo(QStringLiteral("KAVRO_FIN.CEP"), QStringLiteral("LOGRADOURO"),
                                              QStringLiteral("CEP"), QString(), cep);
        if (!rua.isNull())
            campo(c, c.Endereco).SetAsString(rua.toString());
    }
    // A place being changed whose code has no city keeps the entity's, as the entity list shows it.
    if (!CidadeDoCEPLocal(c, cfg.AprovacaoLimiteCredito) && cfg.AprovacaoLimiteCredito != 1
        && MainTable->State() == DataSetState::Edit && F_Entidade2 && F_Entidade2->dsEntidades
        && F_Entidade2->dsEntidades->Active() && !F_Entidade2->dsEntidades->IsEmpty()) {
        // CidadeDoCEPLocal comes first in the condition, so its writes and its warning happen
        // whatever the later tests say. With AprovacaoLimiteCredito at 1 the blanks it wrote
        // stand. With 0, a changed place whose CEP has no city takes the city and state of the
        // current row in the entity list, while a place being inserted keeps what it had.
        campo(c, c.Cidade).SetAsString(F_Entidade2->dsEntidades->FieldByName(QStringLiteral("CIDADE")).AsString());
        campo(c, c.UF).SetAsString(F_Entidade2->dsEntidades->FieldByName(QStringLiteral("UF")).AsString());
    }
}

void TF_Entidade2_Cliente_Local_Entrega::sbPesquisaCEPClick()
{
    if (!sbPesquisaCEP->isEnabled() || !MainTable)
        return;
    // A foreign customer is sent to the local list even when the service is on, since the service
    // search is kept for the others.
    if (entidade().Config().UtilizaWebserviceCep == 1 && !entidadeEstrangeira()) {
        TF_CEP *servico = enderecos_.ServicoCEP().Janela();
        const int r = servico->Pesquisa();
        if (r == CEP_PESQUISA_CANCELADA)
            return;
        // Editing starts only after the cancel test, so giving up the search does not touch the
        // row.
        if (!editando(MainTable))
            MainTable->Edit();
        if (r != CEP_ENCONTRADO)
            recusaCEP(Campos(), r, true);
        MainTable->FieldByName(QStringLiteral("CEP")).SetAsString(servico->Dados.CEP);
        PreencheEnderecoCEP(Campos(), servico->Dados);
        return;
    }
    foca(dbeCEP);
    const Variant escolhido = pesquisaLocal(false);
    if (escolhido.isNull())
        return;
    if (!editando(MainTable))
        MainTable->Edit();
    MainTable->FieldByName(QStringLiteral("CEP")).SetValue(escolhido);
    // The exit is run by hand because the column was set from code. What follows depends on the
    // customer: with the service on, a foreign one just gets the address fields opened, and with
    // it off the local tables supply street and city.
    dbeCEPExit();
}
