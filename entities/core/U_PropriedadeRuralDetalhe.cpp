/*
 * Builds and runs the detail window for one rural property, whose row sits in MainTable, a dataset
 * handed over by the customer window. Two constructors lay out the tabs and bind the controls to
 * columns by name, then FormShow reloads the distances and the block history by the property's id.
 * Distances live in a dataset of their own: its events fill the keys, check the row and write it
 * as soon as it is posted. Saving, or starting a new property, first goes through ExigeDistancia,
 * which demands at least one stored distance. Closing is refused while the postal code is missing
 * from the system's own tables. Abort is the exception that stops an operation midway, in most
 * cases after a message to the user.
 */
#include "entities/core/U_PropriedadeRuralDetalhe.h"

#include "entities/core/PropriedadeRural.h"
#include "entities/core/U_CepCadastro.h"
#include "entities/core/U_PropriedadeRuralDetalheDocumentos.h"
#include "entities/core/U_PropriedadeRuralMonitoramento.h"

#include "foundation/U_KAVRO.h"
#include "foundation/forms/Construtores.h"
#include "foundation/forms/U_Controles.h"
#include "foundation/lookups/C_PesquisaGlobal.h"

#include "integrations/U_CEP.h"

#include "platform/db/Database.h"
#include "platform/types/Exception.h"
#include "platform/ui/Dialogs.h"

#include <QLabel>
#include <QRegularExpressionValidator>

using namespace Construtores;
using namespace PropriedadeRural;

namespace {

// Captions and stored values are matched by position, so Sim stores 1 and Não stores 0. A change
// of order in one list needs the same change in the other.
const QStringList SimNao{QStringLiteral("Sim "), QStringLiteral("Não")};
const QStringList ValoresSimNao{QStringLiteral("1"), QStringLiteral("0")};

// Throws instead of returning null, so a caller can open a transaction on the result without
// testing it.
Database &banco()
{
    Database *db = Database::FindDatabase(QStringLiteral("Data_Base"));
    if (!db)
        throw Exception(QStringLiteral("Banco de dados Data_Base não encontrado."));
    return *db;
}

// Null, hidden and disabled widgets are skipped, so callers can ask for focus without knowing the
// state of the page. A page must therefore be made active before one of its fields is asked to
// take the focus.
void foca(QWidget *w)
{
    if (w && w->isVisible() && w->isEnabled())
        FocaControle(w);
}

// Itens are the captions and Valores the codes for the column, paired by position, so both lists
// need the same length and order. The group is returned for callers that hook its events or read
// its index later.
DBRadioGroup *Opcoes(Panel *Pai, const QString &Nome, const QString &Rotulo, const QString &Coluna,
                     const QStringList &Itens, const QStringList &Valores)
{
    auto *r = new DBRadioGroup(Pai, Nome, Rotulo, Itens, nullptr, Coluna, Valores);
    Pai->AddRow(r);
    return r;
}

// A row "caption: control" whose caption the window changes or hides.
QLabel *RotuloNovo(Panel *Pai, const QString &Nome, const QString &Rotulo, QWidget *Controle)
{
    Pai->AddRow(Rotulo, Controle);
    // The label is made inside AddRow, so it has to be searched for afterwards: it is the one
    // whose buddy is the control just added. Callers keep the pointer and later use it directly,
    // so the row must really have such a label.
    for (QLabel *l : Pai->findChildren<QLabel *>())
        if (l->buddy() == Controle) {
            l->setObjectName(Nome);
            return l;
        }
    return nullptr;
}

// Just the value 1 turns on the outside postal code service; with any other value the look-ups go
// to the system's own tables. The setting is asked for again at each call, not kept in the window.
bool usaServicoCep()
{
    return RetornaConfiguracao(QStringLiteral("UTILIZA_WEBSERVICE_CEP")).toDouble() == 1;
}

} // namespace

// --- The layout base -------------------------------------------------------------------------------

TCF_PropriedadeRuralDetalhe::TCF_PropriedadeRuralDetalhe(QWidget *Owner) : TF_DetailGrid5(Owner)
{
    setObjectName(QStringLiteral("CF_PropriedadeRuralDetalhe"));
    SetCaption(QStringLiteral("Detalhe das Propriedades Rurais"));
    // Created in the base constructor, which runs first, because the derived constructor hangs
    // further tabs on this same control.
    PageControl1 = new PageControl(Client(), QStringLiteral("PageControl1"));
    Client()->AddRow(PageControl1);
    tsDadosGerais = PageControl1->AddSheet(QStringLiteral("tsDadosGerais"), QStringLiteral("Dados G&erais"));
    // The sheet itself serves as the panel, so the rows that MontaDadosGerais adds later land on
    // this page, below the ones placed here.
    pnlDadosGerais = tsDadosGerais;
    edtPecuarista = Campo(pnlDadosGerais, QStringLiteral("edtPecuarista"), QStringLiteral("Pecuarista"),
                          QStringLiteral("PECUARISTA"));
    // The name is for display: read-only blocks typing, and the missing focus policy makes the Tab
    // key pass over it.
    edtPecuarista->SetReadOnly(true);
    edtPecuarista->setFocusPolicy(Qt::NoFocus);
    edtNome = Campo(pnlDadosGerais, QStringLiteral("edtNome"), QStringLiteral("Propriedade Rural"), QStringLiteral("DESCRICAO"));
    edtNome->SetCharCase(EditCharCase::UpperCase);
    edtInscricaoProdutor = new DBEdit(pnlDadosGerais, QStringLiteral("edtInscricaoProdutor"), nullptr,
                                      QStringLiteral("INSCRICAO_PRODUTOR"));
    edtInscricaoProdutor->SetCharCase(EditCharCase::UpperCase);
    // The label is kept because AplicaRotuloInscricao replaces this starting text whenever the
    // window is shown.
    lblInscricaoProdutor = RotuloNovo(pnlDadosGerais, QStringLiteral("lblInscricaoProdutor"), QStringLiteral("Inscrição Produtor"),
                                      edtInscricaoProdutor);
    FirstTabField = edtNome;
}

// --- The window ------------------------------------------------------------------------------------

TF_PropriedadeRuralDetalhe::TF_PropriedadeRuralDetalhe(QWidget *Owner) : TCF_PropriedadeRuralDetalhe(Owner)
{
    // Replaces the object name and the caption that the base constructor has just set.
    setObjectName(QStringLiteral("F_PropriedadeRuralDetalhe"));
    SetCaption(QStringLiteral("Detalhes das Propriedades Rurais"));
    // The order of these calls is the order of the tabs on screen. MontaDadosGerais is the
    // exception: it adds no tab, but fills the page that the base constructor made.
    MontaDadosGerais();
    MontaDadosComplementares();
    MontaSistemaProdutivo();
    MontaDistancias();
    tsDocumentos = PageControl1->AddSheet(QStringLiteral("tsDocumentos"), QStringLiteral("Documentos"));
    MontaHistoricoBloqueio();
    tsHistoricoMonitoramento = PageControl1->AddSheet(QStringLiteral("tsHistoricoMonitoramento"),
                                                      QStringLiteral("Histórico Monitoramento"));
    // Hooked up after the tabs exist, so the handler cannot run while pages are still being added
    // and the members it compares against are unset.
    PageControl1->OnChange = [this](QObject *) { PageControl1Change(); };
    // The companions live as long as the window.
    CEP = Form::CreateForm<TF_CEP>(this);
    // Each companion receives the window by reference and the tab it works on, so both tabs must
    // already exist here. FormShow later calls Abre on the two of them.
    Documentos = new DocumentosPropriedade(*this, tsDocumentos);
    Monitoramento = new MonitoramentoPropriedade(*this, tsHistoricoMonitoramento);
}

void TF_PropriedadeRuralDetalhe::MontaDadosGerais()
{
    Panel *p = pnlDadosGerais;
    edtCep = new DBEdit(p, QStringLiteral("edtCep"), nullptr, QStringLiteral("CEP"));
    edtCep->SetCharCase(EditCharCase::UpperCase);
    btnPesquisaCep = new SpeedButton(p, QStringLiteral("btnPesquisaCep"), QStringLiteral("..."));
    btnPesquisaCep->setToolTip(QStringLiteral("Consulta código do CEP"));
    btnCadastrarCep = new SpeedButton(p, QStringLiteral("btnCadastrarCep"), QStringLiteral("Cadastrar Cep"));
    // Controls that share a row are created by hand and joined by Linha, whereas a control with a
    // row to itself goes through Campo.
    p->AddRow(QStringLiteral("Cep"), Linha(p, {edtCep, btnPesquisaCep, btnCadastrarCep}));
    LigaTeclaF3(edtCep, btnPesquisaCep);
    // Leaving the box starts the address look-up. The search button runs the same handler directly
    // after it has filled in a code from the system's tables.
    edtCep->OnExit = [this](QObject *) { edtCepExit(); };
    btnPesquisaCep->OnClick = [this](QObject *) { btnPesquisaCepClick(); };
    btnCadastrarCep->OnClick = [this](QObject *) { btnCadastrarCepClick(); };
    edtEndereco = Campo(p, QStringLiteral("edtEndereco"), QStringLiteral("Endereço"), QStringLiteral("ENDERECO"));
    edtNumero = Campo(p, QStringLiteral("edtNumero"), QStringLiteral("Nro."), QStringLiteral("NUMERO"));
    edtBairro = Campo(p, QStringLiteral("edtBairro"), QStringLiteral("Bairro"), QStringLiteral("BAIRRO"));
    edtCidade = new DBEdit(p, QStringLiteral("edtCidade"), nullptr, QStringLiteral("CIDADE"));
    edtUF = new DBEdit(p, QStringLiteral("edtUF"), nullptr, QStringLiteral("UF"));
    p->AddRow(QStringLiteral("Cidade"), Linha(p, {edtCidade, new Label(p, QStringLiteral("lblUF"), QStringLiteral("UF")), edtUF}));
    // City and state come from the postal code look-ups and are not typed, so both boxes refuse
    // editing and are left out of the Tab order.
    for (DBEdit *e : {edtCidade, edtUF}) {
        e->SetReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
    }
    edtTelefone = Campo(p, QStringLiteral("edtTelefone"), QStringLiteral("Telefone"), QStringLiteral("TELEFONE"));
    for (DBEdit *e : {edtEndereco, edtBairro, edtTelefone})
        e->SetCharCase(EditCharCase::UpperCase);
    Campo<DBMemo>(p, QStringLiteral("memRoteiro"), QStringLiteral("Roteiro"), QStringLiteral("ROTEIRO"))->setMaximumHeight(60);
    Campo<DBMemo>(p, QStringLiteral("memObservacao"), QStringLiteral("Observação"), QStringLiteral("OBSERVACAO"))
        ->setMaximumHeight(60);
    edtAliquotaFunrural = new DBEdit(p, QStringLiteral("edtAliquotaFunrural"), nullptr, QStringLiteral("ALIQUOTA_FUNRURAL"));
    p->AddRow(QStringLiteral("Alíquota DESCONTO"),
              Linha(p, {edtAliquotaFunrural, new Label(p, QStringLiteral("lblPercentual"), QStringLiteral("%"))}));
    chkHabilitadoUE = Marca(p, QStringLiteral("chkHabilitadoUE"), QStringLiteral("Habilitada para União Européia"),
                            QStringLiteral("HABILITADO_UE"));
    edtCnpjPropriedade = Campo(p, QStringLiteral("edtCnpjPropriedade"), QStringLiteral("CNPJ Propriedade"),
                               QStringLiteral("CNPJ_PROPRIEDADE"));
    edtCnpjPropriedade->SetCharCase(EditCharCase::UpperCase);
    edtNumeroAdepara = new DBEdit(p, QStringLiteral("edtNumeroAdepara"), nullptr, QStringLiteral("NUMERO_ADEPARA"));
    // Digits only: every other key is dropped.
    edtNumeroAdepara->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edtNumeroAdepara));
    // The label is kept so that AplicaAdepara can show or hide it together with its box.
    lblNumeroAdepara = RotuloNovo(p, QStringLiteral("lblNumeroAdepara"), QStringLiteral("Número ADEPARA"), edtNumeroAdepara);
    edtCaepf = Campo(p, QStringLiteral("edtCaepf"), QStringLiteral("CAEPF"), QStringLiteral("CAEPF"));
}

// Of the input fields on this tab, edtNirf alone is kept as a member, because PageControl1Change
// gives it the focus. The others need no pointer: their column binding does the work.
void TF_PropriedadeRuralDetalhe::MontaDadosComplementares()
{
    tsDadosComplementares = PageControl1->AddSheet(QStringLiteral("tsDadosComplementares"), QStringLiteral("Dados &Complementares"));
    Panel *p = tsDadosComplementares;
    edtNirf = Campo(p, QStringLiteral("edtNirf"), QStringLiteral("NIRF"), QStringLiteral("NIRF"));
    DBEdit *incra = Campo(p, QStringLiteral("edtIncra"), QStringLiteral("INCRA"), QStringLiteral("INCRA"));
    Campo(p, QStringLiteral("edtAreaPropriedade"), QStringLiteral("Área Propriedade (Hectare)"), QStringLiteral("AREA_PROPRIEDADE"));
    // The stored codes are C for Criação and O for Confinamento. The two captions share their
    // first letter, so the code cannot be read off the caption.
    Opcoes(p, QStringLiteral("rgTipoEstabelecimento"), QStringLiteral("Tipo Estabelecimento"), QStringLiteral("TIPO_ESTABELECIMENTO"),
           {QStringLiteral("Criação"), QStringLiteral("Confinamento")}, {QStringLiteral("C"), QStringLiteral("O")});
    Campo(p, QStringLiteral("edtLatitude"), QStringLiteral("Latitude"), QStringLiteral("LATITUDE"));
    Campo(p, QStringLiteral("edtLongitude"), QStringLiteral("Longitude"), QStringLiteral("LONGITUDE"));
    DBEdit *municipio = Campo(p, QStringLiteral("edtMunicipioProximo"), QStringLiteral("Município mais Próximo"),
                              QStringLiteral("MUNICIPIO_PROXIMO"));
    for (DBEdit *e : {edtNirf, incra, municipio})
        e->SetCharCase(EditCharCase::UpperCase);
    auto *acesso = Campo<DBMemo>(p, QStringLiteral("memAcessoPropriedade"), QStringLiteral("Acesso a Propriedade"),
                                 QStringLiteral("ACESSO_PROPRIEDADE"));
    acesso->setMaximumHeight(60);
    LimitaTexto(acesso, 250);
    const QStringList classificacoes{QStringLiteral("Proprietário"), QStringLiteral("Condomínio"), QStringLiteral("Arrendatário"),
                                     QStringLiteral("Comodatário"), QStringLiteral("Posseiro"),    QStringLiteral("Filiação"),
                                     QStringLiteral("Cônjude"),     QStringLiteral("Sócio"),       QStringLiteral("Outros")};
    // Unlike the radio groups, this box gets no separate list of stored codes. Rewording or
    // reordering the captions may therefore affect how rows already stored are shown.
    p->AddRow(QStringLiteral("Classificação Produtor"),
              new DBComboBox(p, QStringLiteral("cbClassificacaoProdutor"), classificacoes, nullptr,
                             QStringLiteral("CLASSIFICACAO_PRODUTOR")));
    Campo(p, QStringLiteral("edtNumeroCar"), QStringLiteral("Cadastro Ambiental Rura(CAR)"), QStringLiteral("NUMERO_CAR"));
    Campo(p, QStringLiteral("edtNumeroTitulo"), QStringLiteral("No. Título Propriedade"), QStringLiteral("NUMERO_TITULO"));
    Campo(p, QStringLiteral("edtFundepec"), QStringLiteral("Cred. Fundepec"), QStringLiteral("NUMERO_INSCRICAO_FUNDEPEC"));
    Campo(p, QStringLiteral("edtCcir"), QStringLiteral("CCIR"), QStringLiteral("CCIR"));
    Campo(p, QStringLiteral("edtNumeroMatricula"), QStringLiteral("Nr. Matrícula"), QStringLiteral("NUMERO_MATRICULA"));
    // The collection point, by its code (the list stores its id).
    Codigo(p, QStringLiteral("edtPostoColeta"), QStringLiteral("Código Posto Coleta"), QStringLiteral("CODIGO_POSTO_COLETA"),
           QStringLiteral("NOME_POSTO"));
}

void TF_PropriedadeRuralDetalhe::MontaSistemaProdutivo()
{
    tsSistemaProdutivo = PageControl1->AddSheet(QStringLiteral("tsSistemaProdutivo"),
                                                QStringLiteral("C&aracterização do Sistema Produtivo"));
    // A second page control nested inside the tab; the sheets below belong to it and not to
    // PageControl1, so changing between them does not run PageControl1Change.
    pcSistemaProdutivo = new PageControl(tsSistemaProdutivo, QStringLiteral("pcSistemaProdutivo"));
    tsSistemaProdutivo->AddRow(pcSistemaProdutivo);

    tsInfraEstrutura = pcSistemaProdutivo->AddSheet(QStringLiteral("tsInfraEstrutura"),
                                                    QStringLiteral("Inf&ra-estrutura e Logística da Produção"));
    // Each pair is the caption followed by the column it is bound to. The column also gives the
    // object name, so CURRAL_APARTACAO becomes rgCURRAL_APARTACAO. A new pair is enough to add a
    // group, provided the property row has that column.
    static const std::pair<const char *, const char *> infra[] = {
        {"Curral de Apartação", "CURRAL_APARTACAO"},
        {"Embarcadouro", "EMBARCADOURO"},
        {"Conchos para Suplementação", "CONCHOS"},
        {"Depósito para Insumos", "INSUMOS"},
        {"Silos", "SILOS"},
        {"Máquinas e Equipamentos", "MAQUINAS_EQUIPAMENTO"},
        {"Depósito de Dejetos", "DEJETOS"},
        {"Suinocultura", "SUINOCULTURA"},
        {"Brete de Contentação", "BRETE_CONTENTACAO"},
        {"Instalação para Confinamento", "INSTALACAO_CONFINAMENTO"},
        {"Balança", "BALANCA"},
        {"Farmácia Veterinária", "FARMACIA_VETERINARIA"},
        {"Fábrica de Ração", "FABRICA_RACAO"},
        {"Escritório", "ESCRITORIO"},
        {"Coletores de Lixo", "COLETORES_LIXO"},
        {"Avicultura", "AVICULTURA"},
    };
    // Two groups side by side per row.
    for (size_t i = 0; i < std::size(infra); i += 2) {
        QList<QWidget *> linha;
        // The second bound lets a table of odd length end in a row with a single group. With the
        // present 16 pairs the last pass has i = 14 and takes entries 14 and 15, which makes eight
        // full rows.
        for (size_t j = i; j < i + 2 && j < std::size(infra); ++j) {
            const QString coluna = QString::fromLatin1(infra[j].second);
            // The captions carry accents and must be read as UTF-8; the column names are plain
            // ASCII, so Latin-1 is enough for them.
            linha << new DBRadioGroup(tsInfraEstrutura, QStringLiteral("rg") + coluna, QString::fromUtf8(infra[j].first), SimNao,
                                      nullptr, coluna, ValoresSimNao);
        }
        tsInfraEstrutura->AddRow(Linha(tsInfraEstrutura, linha));
    }

    TabSheet *tipos = pcSistemaProdutivo->AddSheet(QStringLiteral("tsTiposExploracao"), QStringLiteral("&Tipos da Exploração Pecuária"));
    // Four check boxes on four columns, so a property can combine several types, for example Cria
    // and Leite. The radio group on the next sheet holds a single choice in one column.
    tipos->AddRow(Linha(tipos, {Caixa(tipos, QStringLiteral("chkCria"), QStringLiteral("Cria"), QStringLiteral("PECUARIA_CRIA")),
                                Caixa(tipos, QStringLiteral("chkRecria"), QStringLiteral("Recria"), QStringLiteral("PECUARIA_RECRIA")),
                                Caixa(tipos, QStringLiteral("chkEngorda"), QStringLiteral("Engorda"), QStringLiteral("PECUARIA_ENGORDA")),
                                Caixa(tipos, QStringLiteral("chkLeite"), QStringLiteral("Leite"), QStringLiteral("PECUARIA_LEITE"))}));

    TabSheet *criacao = pcSistemaProdutivo->AddSheet(QStringLiteral("tsCriacaoAlimentacao"),
                                                     QStringLiteral("Siste&mas de Criação e Alimentação"));
    Opcoes(criacao, QStringLiteral("rgCriacaoAlimentacao"), QStringLiteral("Sistemas de Criação e Alimentação"),
           QStringLiteral("CRIACAO_ALIMENTACAO"),
           {QStringLiteral("Intensivo"), QStringLiteral("Semi-intensivo"), QStringLiteral("Extensivo")},
           {QStringLiteral("I"), QStringLiteral("S"), QStringLiteral("E")});

    TabSheet *pastagem = pcSistemaProdutivo->AddSheet(QStringLiteral("tsPastagem"), QStringLiteral("&Pastagem/ Aguada/ Roçada"));
    auto *aguada = Campo<DBMemo>(pastagem, QStringLiteral("memTiposAguada"), QStringLiteral("Tipos de Aguada (Descrever)"),
                                 QStringLiteral("TIPOS_AGUADA"));
    auto *pasto = Campo<DBMemo>(pastagem, QStringLiteral("memPastagem"), QStringLiteral("Pastagem (Descrever)"),
                                QStringLiteral("PASTAGEM"));
    for (DBMemo *m : {aguada, pasto}) {
        m->setMaximumHeight(70);
        LimitaTexto(m, 1024);
    }
    // M already stands for Manual, so Mecânica is stored as E. The codes must stay distinct, or a
    // stored value could no longer be told apart when it is read back.
    Opcoes(pastagem, QStringLiteral("rgTiposRocada"), QStringLiteral("Tipos de Roçada"), QStringLiteral("TIPOS_ROCADA"),
           {QStringLiteral("Manual"), QStringLiteral("Mecânica"), QStringLiteral("Herbicida"), QStringLiteral("Outros")},
           {QStringLiteral("M"), QStringLiteral("E"), QStringLiteral("H"), QStringLiteral("O")});

    TabSheet *destino = pcSistemaProdutivo->AddSheet(QStringLiteral("tsDestinoAnimais"), QStringLiteral("&Destino dos animais mortos"));
    rgDestinoAnimalMorto = Opcoes(destino, QStringLiteral("rgDestinoAnimalMorto"), QStringLiteral("Destino dos animais mortos"),
                                  QStringLiteral("DESTINO_ANIMAL_MORTO"),
                                  {QStringLiteral("Cremação"), QStringLiteral("Enterramento"), QStringLiteral("Outros")},
                                  {QStringLiteral("C"), QStringLiteral("E"), QStringLiteral("O")});
    // Free text that goes with the choice Outros. It gets no caption, and MostraDestinoOutros
    // hides it while another choice is selected.
    memDestinoMortoOutros = new DBMemo(destino, QStringLiteral("memDestinoMortoOutros"), nullptr, QStringLiteral("DESTINO_MORTO_OUTROS"));
    memDestinoMortoOutros->setMaximumHeight(70);
    LimitaTexto(memDestinoMortoOutros, 500);
    destino->AddRow(memDestinoMortoOutros);
    // Hooked up after the memo has been created, because MostraDestinoOutros uses both controls
    // without testing them.
    rgDestinoAnimalMorto->OnChange = [this](QObject *) { MostraDestinoOutros(); };
}

void TF_PropriedadeRuralDetalhe::MontaDistancias()
{
    tsDistancia = PageControl1->AddSheet(QStringLiteral("tsDistancia"), QStringLiteral("D&istância"));
    Q_Propriedade_Rural_Distancia = Consulta(this, QStringLiteral("Q_Propriedade_Rural_Distancia"),
                                             QString::fromUtf8(PropriedadeRuralSQL::Distancias),
                                             PropriedadeRuralSQL::TabelaDistancia());
    // Both keys are set as soon as the row is inserted, before the user types: the id of the
    // property on show and the next number of the sequence. A number drawn for a row that is later
    // cancelled is not given back here.
    Q_Propriedade_Rural_Distancia->AfterInsert += [this](DataSet &q) {
        q.FieldByName(QStringLiteral("ID_PROPRIEDADE_RURAL")).SetValue(IdPropriedade());
        q.FieldByName(QStringLiteral("ID_PROPRIEDADE_RURAL_DISTANCIA"))
            .SetValue(RetornaProximoSequencial(QStringLiteral("KAVRO_PEC.SQ_PROPRIEDADE_RURAL_DISTANCIA")));
    };
    // The two events work as a pair: BeforePost can still stop the row by throwing Abort, and
    // AfterPost, reached when it did not, sends the row to the database.
    Q_Propriedade_Rural_Distancia->BeforePost += [this](DataSet &) { DistanciaBeforePost(); };
    Q_Propriedade_Rural_Distancia->AfterPost += [this](DataSet &) { GravaDistancias(); };

    grdDistancia = new DBGrid(tsDistancia, QStringLiteral("grdDistancia"), Q_Propriedade_Rural_Distancia);
    grdDistancia->AddColumn(QStringLiteral("CODIGO_EMPRESA"), QStringLiteral("Código Empresa"), 100);
    // Razão Social and Distância Total are read-only in the grid because ColunaDistanciaSaiu fills
    // them from the other columns.
    grdDistancia->AddColumn(QStringLiteral("RAZAO_SOCIAL"), QStringLiteral("Razão Social"), 260)->ReadOnly = true;
    grdDistancia->AddColumn(QStringLiteral("DISTANCIA_ASFALTO"), QStringLiteral("Distância Asfalto"), 110);
    grdDistancia->AddColumn(QStringLiteral("DISTANCIA_TERRA"), QStringLiteral("Distância Terra"), 110);
    grdDistancia->AddColumn(QStringLiteral("DISTANCIA_TOTAL"), QStringLiteral("Distância Total"), 110)->ReadOnly = true;
    // The grid starts locked. btnIncluiDistanciaClick unlocks it, and FormShow locks it again the
    // next time the window is shown.
    grdDistancia->SetReadOnly(true);
    grdDistancia->OnTitleClick = [this](DBGridColumn *c) { CliqueTitulo(c); };
    tsDistancia->AddRow(grdDistancia);
    // The column being left is the one that matters, since its new value decides which dependent
    // column has to be refreshed. The column being entered is ignored.
    AoMudarColuna(grdDistancia, [this](DBGridColumn *Saiu, DBGridColumn *) { ColunaDistanciaSaiu(Saiu); });
    TeclaDaGrade(grdDistancia, QKeySequence(Qt::Key_F3), [this] { PesquisaEmpresaDistancia(); });

    QWidget *barra = Barra(tsDistancia);
    btnIncluiDistancia = Botao(barra, QStringLiteral("btnIncluiDistancia"), QStringLiteral("Adiciona"),
                               QStringLiteral("Inclui a Distancia da Propriedade"));
    btnExcluiDistancia = Botao(barra, QStringLiteral("btnExcluiDistancia"), QStringLiteral("Exclui"),
                               QStringLiteral("Exclui a Distancia da Propriedade"));
    btnIncluiDistancia->OnClick = [this](QObject *) { btnIncluiDistanciaClick(); };
    btnExcluiDistancia->OnClick = [this](QObject *) { btnExcluiDistanciaClick(); };
    // The menu entries run the same handlers as the buttons. Those handlers test whether the
    // button is enabled, so disabling a button also takes the effect out of its menu entry.
    Adiciona1->OnClick = [this](QObject *) { btnIncluiDistanciaClick(); };
    Exclui1->OnClick = [this](QObject *) { btnExcluiDistanciaClick(); };
    Modifica1->SetVisible(false);
    MenuDaGrade(this, PopupMenu2, grdDistancia);
}

// The history is for reading: the grid is locked and no event here writes to the query. It stays
// closed until FormShow sets the property's id and opens it.
void TF_PropriedadeRuralDetalhe::MontaHistoricoBloqueio()
{
    tsHistoricoBloqueio = PageControl1->AddSheet(QStringLiteral("tsHistoricoBloqueio"), QStringLiteral("&Histórico Bloqueio"));
    Q_HistoricoBloqueio = new Query(QStringLiteral("Data_Base"), this);
    Q_HistoricoBloqueio->setObjectName(QStringLiteral("Q_HistoricoBloqueio"));
    Q_HistoricoBloqueio->SQL.SetText(QString::fromUtf8(PropriedadeRuralSQL::HistoricoBloqueio));
    grdHistoricoBloqueio = new DBGrid(tsHistoricoBloqueio, QStringLiteral("grdHistoricoBloqueio"), Q_HistoricoBloqueio);
    // In this mask mm is the month and nn the minutes, so 14:07 on 5 March begins with 05/03 and
    // ends with 14:07.
    grdHistoricoBloqueio->AddColumn(QStringLiteral("DATA"), QStringLiteral("Data"), 130, QStringLiteral("dd/mm/yyyy hh:nn"));
    grdHistoricoBloqueio->AddColumn(QStringLiteral("MOTIVO"), QStringLiteral("Motivo"), 300);
    grdHistoricoBloqueio->AddColumn(QStringLiteral("DESCRICAO_TIPO"), QStringLiteral("Tipo"), 100);
    grdHistoricoBloqueio->AddColumn(QStringLiteral("USUARIO"), QStringLiteral("Usuário"), 100);
    grdHistoricoBloqueio->SetReadOnly(true);
    tsHistoricoBloqueio->AddRow(grdHistoricoBloqueio);
}

// Reaches a column of the current property row and throws a readable message when the table is
// missing or closed, which spares callers the test. The result is a reference, so callers can also
// write through it. Writing still requires the table to be in edit or insert state.
Field &TF_PropriedadeRuralDetalhe::CampoDaLinha(const char *Nome) const
{
    // The customer's property row, handed over by the customer window.
    if (!MainTable || !MainTable->Active())
        throw Exception(QStringLiteral("Abra a propriedade rural pela janela do cliente."));
    return MainTable->FieldByName(QString::fromLatin1(Nome));
}

// Gives a null Variant when there is no open property row, where CampoDaLinha would throw.
Variant TF_PropriedadeRuralDetalhe::IdPropriedade() const
{
    return MainTable && MainTable->Active() ? CampoDaLinha("ID_PROPRIEDADE_RURAL").Value() : Variant();
}

bool TF_PropriedadeRuralDetalhe::Editando() const
{
    // The namespace must be spelled out: inside the class the bare name finds this method, which
    // takes no argument. The calls that test the distance dataset need the qualifier for the same
    // reason.
    return PropriedadeRural::Editando(MainTable);
}

// Stores what is pending and leaves the row open for further editing. A new row goes through
// Grava, a changed one is posted, and an untouched one goes straight to Edit. MainTable must be
// set, because its state is read without a test.
void TF_PropriedadeRuralDetalhe::GuardaPropriedade()
{
    if (MainTable->State() == DataSetState::Insert)
        Grava();
    else if (Editando())
        MainTable->Post();
    MainTable->Edit();
}

// --- Showing ---------------------------------------------------------------------------------------

void TF_PropriedadeRuralDetalhe::FormShow(QObject *Sender)
{
    TCF_PropriedadeRuralDetalhe::FormShow(Sender);
    // Reads the row through CampoDaLinha, so showing the window without an open property row stops
    // here with that method's message.
    AplicaRotuloInscricao();
    // The page is activated before the focus is asked for, because foca ignores a field on a
    // hidden page.
    PageControl1->SetActivePage(tsDadosGerais);
    foca(edtNome);
    MostraDestinoOutros();
    // The query is closed and reopened so that it runs again with the new id; otherwise the rows
    // of the property shown before could stay in the grid.
    Q_Propriedade_Rural_Distancia->Close();
    Q_Propriedade_Rural_Distancia->ParamByName(QStringLiteral("ID_PROPRIEDADE_RURAL")).SetValue(IdPropriedade());
    Q_Propriedade_Rural_Distancia->Open();
    // Undoes the unlocking that btnIncluiDistanciaClick may have done during an earlier showing.
    grdDistancia->SetReadOnly(true);
    AplicaAdepara();
    Documentos->Abre();
    Monitoramento->Abre();
    Monitoramento->btnMonitoramento->setToolTip(QStringLiteral("Solicitar Monitoramento"));
    Q_HistoricoBloqueio->Close();
    Q_HistoricoBloqueio->ParamByName(QStringLiteral("ID_PROPRIEDADE_RURAL")).SetValue(IdPropriedade());
    Q_HistoricoBloqueio->Open();
}

void TF_PropriedadeRuralDetalhe::AplicaRotuloInscricao()
{
    // The caption depends on two settings, the country and the configured name, and on two columns
    // of the row, the entity type and the CNPJ mark. It is therefore worked out again for the
    // property on show.
    lblInscricaoProdutor->setText(RotuloInscricaoProdutor(
        RetornaConfiguracao(QStringLiteral("CODIGO_PAIS_EMPRESA")).toDouble(),
        RetornaConfiguracao(QStringLiteral("NOMENCLATURA_INSC_PRODUTOR")).toString(), CampoDaLinha("TIPO_ENTIDADE").AsString(),
        CampoDaLinha("POSSUI_CNPJ").Value()));
}

// Decides from the state in the UF column whether the ADEPARA number applies. FormShow calls it,
// and so do both places that write UF, so the field follows a change of address at once. Hiding
// the box leaves the stored number as it was.
void TF_PropriedadeRuralDetalhe::AplicaAdepara()
{
    const bool mostra = MainTable && MainTable->Active() && MostraAdepara(CampoDaLinha("UF").AsString());
    lblNumeroAdepara->setVisible(mostra);
    edtNumeroAdepara->setVisible(mostra);
}

void TF_PropriedadeRuralDetalhe::MostraDestinoOutros()
{
    // Index 2 is the third choice, Outros, counting from zero, so the test depends on the order of
    // the list in MontaSistemaProdutivo. Text already typed stays in its column when the memo is
    // hidden.
    memDestinoMortoOutros->setVisible(rgDestinoAnimalMorto->ItemIndex() == 2);
}

// Puts the focus on the main control of the tab just opened. Tabs without a branch here, such as
// the distances and the documents, are left alone.
void TF_PropriedadeRuralDetalhe::PageControl1Change()
{
    TabSheet *pagina = PageControl1->ActivePage();
    if (pagina == tsDadosGerais) {
        foca(edtNome);
    } else if (pagina == tsDadosComplementares) {
        foca(edtNirf);
    } else if (pagina == tsHistoricoBloqueio) {
        foca(grdHistoricoBloqueio);
    } else if (pagina == tsSistemaProdutivo) {
        // Coming back to this tab starts again at its first inner sheet, which also makes that
        // sheet visible before the focus is set below.
        pcSistemaProdutivo->SetActivePage(tsInfraEstrutura);
        foca(tsInfraEstrutura->findChild<DBRadioGroup *>());
    }
}

// --- Postal code -----------------------------------------------------------------------------------

void TF_PropriedadeRuralDetalhe::PreencheDoServico()
{
    // Copies the result of the last successful look-up into the property row. Callers must have
    // checked that result and put MainTable in edit or insert state, because the fields are
    // written without a test.
    const TDadosCEP &d = CEP->Dados;
    CampoDaLinha("ENDERECO").SetAsString(d.Endereco);
    CampoDaLinha("BAIRRO").SetAsString(d.Bairro);
    CampoDaLinha("CIDADE").SetAsString(d.Municipio);
    CampoDaLinha("UF").SetAsString(d.UF);
    AplicaAdepara();
    foca(edtEndereco);
}

void TF_PropriedadeRuralDetalhe::edtCepExit()
{
    // Outside edit and insert the code cannot have changed through this window, and the address
    // fields could not be written anyway.
    if (!Editando())
        return;
    const Field &cep = CampoDaLinha("CEP");
    // The decision weighs whether the row is new, the text in the box, and the code's current and
    // previous values. When the answer is no, the address stays as it is.
    if (!ConsultaCepAoSair(MainTable->State() == DataSetState::Insert, edtCep->EditText(), cep.Value(), cep.OldValue()))
        return;
    if (usaServicoCep()) {
        const int r = CEP->Consulta(cep.AsString());
        if (r != CEP_ENCONTRADO) {
            if (r == CEP_NAO_ENCONTRADO)
                Dialogs::MessageDlg(QStringLiteral("CEP não encontrado!"), MsgDlgType::Warning, mbOK);
            else
                Dialogs::MessageDlg(QStringLiteral("Falha na Comunicação!"), MsgDlgType::Error, mbOK);
            // Abort stops whatever action led out of the box, and the focus returns to the code so
            // that it can be corrected. The look-up in the system's own tables is milder: it warns
            // and lets the user go on, and FormClose repeats the check.
            foca(edtCep);
            throw Abort();
        }
        PreencheDoServico();
        return;
    }
    // The system's own tables, joined on the city's id: the same key the
    // close check and the outside service's inserts use.
    Query q(QStringLiteral("Data_Base"));
    q.SQL.SetText(QString::fromUtf8(PropriedadeRuralSQL::CepCidade));
    q.ParamByName(QStringLiteral("CEP")).SetAsString(cep.AsString());
    q.Open();
    if (q.IsEmpty()) {
        Dialogs::MessageDlg(QStringLiteral("CEP Inválido!!"), MsgDlgType::Warning, mbOK);
        return;
    }
    // This path fills city, state and street but not BAIRRO, which keeps its value;
    // PreencheDoServico writes all four.
    CampoDaLinha("CIDADE").SetAsString(q.FieldByName(QStringLiteral("DESCRICAO")).AsString());
    CampoDaLinha("UF").SetAsString(q.FieldByName(QStringLiteral("UF")).AsString());
    CampoDaLinha("ENDERECO").SetAsString(q.FieldByName(QStringLiteral("LOGRADOURO")).AsString());
    AplicaAdepara();
}

void TF_PropriedadeRuralDetalhe::btnPesquisaCepClick()
{
    // MainTable is tested up front because both paths below may call Edit on it.
    if (!btnPesquisaCep->isEnabled() || !MainTable)
        return;
    if (!usaServicoCep()) {
        foca(edtCep);
        const Variant escolhido =
            TF_PesquisaGlobal5->Open(QString::fromUtf8(PropriedadeRuralSQL::PesquisaCep), 1, 3, 1, pgWordSearch);
        if (escolhido.isNull())
            return;
        // Editing starts after a code has been chosen, so a cancelled search leaves the property
        // row untouched.
        if (!Editando())
            MainTable->Edit();
        CampoDaLinha("CEP").SetValue(escolhido);
        // Setting the column from code does not leave the box, so the exit handler is called by
        // hand to fetch the address.
        edtCepExit();
        return;
    }
    const int r = CEP->Pesquisa();
    // Cancelling is the user's own choice and ends quietly; it has to be tested before the
    // failures below, or it would be reported as a communication error.
    if (r == CEP_PESQUISA_CANCELADA)
        return;
    if (r != CEP_ENCONTRADO) {
        Dialogs::MessageDlg(r == CEP_NAO_ENCONTRADO ? QStringLiteral("CEP não encontrado!") : QStringLiteral("Falha na Comunicação!"),
                            MsgDlgType::Error, mbOK);
        foca(edtCep);
        return;
    }
    if (!Editando())
        MainTable->Edit();
    // PreencheDoServico does not write the code itself, so it is set here. The exit handler is not
    // called on this path, since the service has already delivered the address.
    CampoDaLinha("CEP").SetAsString(CEP->Dados.CEP);
    PreencheDoServico();
}

void TF_PropriedadeRuralDetalhe::btnCadastrarCepClick()
{
    auto *cadastro = Form::CreateForm<TF_CepCadastro>(this);
    // Frees the form when the method is left, even if ShowModal throws. Without it each click
    // could leave one more form behind for as long as the window lives.
    struct Libera {
        TF_CepCadastro *f;
        ~Libera() { f->Free(); }
    } libera{cadastro};
    cadastro->ShowModal();
}

// --- Distances -------------------------------------------------------------------------------------

void TF_PropriedadeRuralDetalhe::btnIncluiDistanciaClick()
{
    if (!btnIncluiDistancia->isEnabled())
        return;
    // The grid is unlocked before the test for a pending row, so a second click returns the user
    // to the row already being typed instead of inserting another.
    grdDistancia->SetReadOnly(false);
    if (PropriedadeRural::Editando(Q_Propriedade_Rural_Distancia))
        return;
    Q_Propriedade_Rural_Distancia->Insert();
    grdDistancia->setFocus(Qt::OtherFocusReason);
    // Column 0 is CODIGO_EMPRESA, the first one added to the grid, so typing starts with the
    // company.
    grdDistancia->SetSelectedIndex(0);
}

void TF_PropriedadeRuralDetalhe::PesquisaEmpresaDistancia()
{
    DBGridColumn *coluna = grdDistancia->FocusedColumn();
    // The search works while the grid is unlocked and the focus is on the company code; in any
    // other column the key does nothing.
    if (grdDistancia->ReadOnly() || !coluna || coluna->FieldName != QLatin1String("CODIGO_EMPRESA"))
        return;
    const Variant codigo = TF_PesquisaGlobal5->Open(QString::fromUtf8(PropriedadeRuralSQL::PesquisaEmpresas), 1, 2, 3, pgWordSearch);
    if (codigo.isNull())
        return;
    DataSet &q = *Q_Propriedade_Rural_Distancia;
    // A pending row is reused. Otherwise an empty list gets a new row and a filled one has its
    // current row edited, so choosing a company replaces that row's code.
    if (!PropriedadeRural::Editando(&q))
        q.IsEmpty() ? q.Insert() : q.Edit();
    q.FieldByName(QStringLiteral("CODIGO_EMPRESA")).SetValue(codigo);
    // Writing the code does not move the focus, so the step for a column being left is run by hand
    // to bring in the company's name.
    ColunaDistanciaSaiu(coluna);
}

void TF_PropriedadeRuralDetalhe::ColunaDistanciaSaiu(DBGridColumn *Coluna)
{
    DataSet &q = *Q_Propriedade_Rural_Distancia;
    // The grid also reports column changes while the user is just moving around; without this test
    // the writes below would hit a row that is not being edited.
    if (!Coluna || !PropriedadeRural::Editando(&q))
        return;
    if (Coluna->FieldName == QLatin1String("CODIGO_EMPRESA")) {
        const Variant codigo = q.FieldByName(QStringLiteral("CODIGO_EMPRESA")).Value();
        // An emptied code skips the look-up and clears the name, so the name of the earlier
        // company does not linger beside it.
        const Variant razao = codigo.isNull() ? Variant()
                                              : RetornaValorCampo(QStringLiteral("KAVRO_FIS.EMPRESA"), QStringLiteral("RAZAO_SOCIAL"),
                                                                  QStringLiteral("CODIGO_EMPRESA"), QString(), codigo);
        q.FieldByName(QStringLiteral("RAZAO_SOCIAL")).SetAsString(razao.toString());
    } else if (Coluna->FieldName == QLatin1String("DISTANCIA_ASFALTO") || Coluna->FieldName == QLatin1String("DISTANCIA_TERRA")) {
        // The total depends on both parts, so it is worked out again when either column is left.
        q.FieldByName(QStringLiteral("DISTANCIA_TOTAL"))
            .SetAsFloat(DistanciaTotal(q.FieldByName(QStringLiteral("DISTANCIA_ASFALTO")).Value(),
                                       q.FieldByName(QStringLiteral("DISTANCIA_TERRA")).Value()));
    }
}

void TF_PropriedadeRuralDetalhe::DistanciaBeforePost()
{
    // The property is stored first: a distance never refers to a property that does not exist.
    if (Editando())
        Grava();
    DataSet &q = *Q_Propriedade_Rural_Distancia;
    // Descarta drops the row without a message, Recusa explains and leaves it open for correction,
    // and Aceita lets the post go on. The first two must throw, because returning normally from
    // this event would let the post continue.
    switch (ChecaDistancia(q.FieldByName(QStringLiteral("DISTANCIA_ASFALTO")).Value(),
                           q.FieldByName(QStringLiteral("DISTANCIA_TERRA")).Value())) {
    case ChecagemDistancia::Descarta:
        q.Cancel();
        throw Abort();
    case ChecagemDistancia::Recusa:
        Dialogs::MessageDlg(QStringLiteral("Informe a distância corretamente! "), MsgDlgType::Error, mbOK);
        throw Abort();
    case ChecagemDistancia::Aceita:
        break;
    }
}

// A posted distance is written at once.
void TF_PropriedadeRuralDetalhe::GravaDistancias()
{
    GravaNaHora(*Q_Propriedade_Rural_Distancia);
}

void TF_PropriedadeRuralDetalhe::btnExcluiDistanciaClick()
{
    DataSet &q = *Q_Propriedade_Rural_Distancia;
    // The menu reaches this handler too, so the button's state is tested along with there being a
    // row to delete.
    if (!btnExcluiDistancia->isEnabled() || !q.Active() || q.IsEmpty())
        return;
    if (Dialogs::MessageDlg(QStringLiteral("Deseja excluir registro?"), MsgDlgType::Confirmation, mbYesNo) != ModalResult::Yes)
        return;
    if (PropriedadeRural::Editando(&q))
        q.Cancel();
    Database &db = banco();
    // A transaction already open is joined instead of starting another. The Commit below ends it
    // in either case, together with whatever else was pending in it.
    if (!db.InTransaction())
        db.StartTransaction();
    try {
        // The deletion is first held in the dataset's cache; ApplyUpdates sends it to the database
        // and Commit makes it permanent.
        q.Delete();
        Q_Propriedade_Rural_Distancia->ApplyUpdates();
        db.Commit();
    } catch (...) {
        if (db.InTransaction())
            db.Rollback();
        // Dropping the cached deletion brings the row back into the grid, so the screen agrees
        // with the rolled-back database. The error then travels on to the caller.
        Q_Propriedade_Rural_Distancia->CancelUpdates();
        throw;
    }
    // The cache is cleared after the commit has succeeded. Done earlier, a failed commit would
    // leave nothing for CancelUpdates to restore.
    Q_Propriedade_Rural_Distancia->CommitUpdates();
}

// --- Save, new and close ---------------------------------------------------------------------------

void TF_PropriedadeRuralDetalhe::ExigeDistancia()
{
    // Exit handlers come first, so that what they write to the row is in place before anything is
    // posted or saved.
    ExecutaOnExit();
    // Posting runs DistanciaBeforePost, whose Abort also ends the save or the new record that
    // called this method.
    if (PropriedadeRural::Editando(Q_Propriedade_Rural_Distancia))
        Q_Propriedade_Rural_Distancia->Post();
    // The list is read again from the database, so the test below counts rows that are really
    // stored and not what the grid happens to show.
    Q_Propriedade_Rural_Distancia->Close();
    Q_Propriedade_Rural_Distancia->ParamByName(QStringLiteral("ID_PROPRIEDADE_RURAL")).SetValue(IdPropriedade());
    Q_Propriedade_Rural_Distancia->Open();
    if (Q_Propriedade_Rural_Distancia->IsEmpty()) {
        Dialogs::MessageDlg(QStringLiteral("É necessário informar a distância da propriedade rural"), MsgDlgType::Warning, mbOK);
        throw Abort();
    }
    // Posting a distance can store the property on the way and take it out of edit state; the base
    // class's save is then handed a row that is open for editing again.
    if (!Editando())
        MainTable->Edit();
}

void TF_PropriedadeRuralDetalhe::B_GravaClick(QObject *Sender)
{
    // An Abort thrown here keeps the base class's save from running, so a property without a
    // distance is not saved by this button.
    ExigeDistancia();
    TCF_PropriedadeRuralDetalhe::B_GravaClick(Sender);
}

void TF_PropriedadeRuralDetalhe::B_NovoClick(QObject *Sender)
{
    // The same demand applies to the property being left: without a distance, no new one is
    // started.
    ExigeDistancia();
    TCF_PropriedadeRuralDetalhe::B_NovoClick(Sender);
    // Reached once the base class has done its part, so the new property starts on the general tab
    // whichever tab was open before.
    PageControl1->SetActivePage(tsDadosGerais);
}

void TF_PropriedadeRuralDetalhe::FormClose(QObject *Sender, CloseAction &Action)
{
    // The postal code must be one of the system's own, whichever look-up filled it.
    if (MainTable && MainTable->Active()) {
        // With an edit pending, the exit handlers run before the code is read, so the check sees
        // what they have written.
        if (Editando())
            ExecutaOnExit();
        const QString cep = CampoDaLinha("CEP").AsString().trimmed();
        // An empty code is accepted, and one made of spaces counts as empty because it has been
        // trimmed.
        if (!cep.isEmpty()) {
            Query q(QStringLiteral("Data_Base"));
            q.SQL.SetText(QString::fromUtf8(PropriedadeRuralSQL::CepCidade));
            q.ParamByName(QStringLiteral("CEP")).SetAsString(cep);
            q.Open();
            if (q.IsEmpty()) {
                Dialogs::MessageDlg(QStringLiteral("CEP não encontrado!"), MsgDlgType::Error, mbOK);
                // None cancels the close and keeps the window open. Returning here also leaves a
                // pending distance unposted, so the user finds it as it was.
                Action = CloseAction::None;
                return;
            }
        }
    }
    if (PropriedadeRural::Editando(Q_Propriedade_Rural_Distancia)) {
        try {
            Q_Propriedade_Rural_Distancia->Post();
        } catch (const Abort &) {
            Action = CloseAction::None;
            return;
        }
    }
    // Reached when no check has cancelled the close; the base class then makes the final decision
    // through Action.
    TCF_PropriedadeRuralDetalhe::FormClose(Sender, Action);
}
