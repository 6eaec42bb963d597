/*
 * Lays out and prints the freight letter of a subcontracted CT-e as three stacked copies on one A4
 * page, and holds the dialog that asks before a letter is reprinted. The report's constructor
 * builds the items once, running the same code per copy at a different offset. apontarPara has to
 * supply the rows before printing. For each letter the band's beforePrint hook reads the CIOT of
 * the current row, sets texts and header visibility through the stored item pointers, and then
 * loads the logos.
 */
#include "fiscaldocs/manager/CartaFrete.h"

#include "fiscaldocs/manager/U_eDoc.h"
#include "platform/ui/Controls.h"

#include <QHBoxLayout>

namespace {

const QString Atencao = QStringLiteral("A T E N Ç Ã O");

// Page and copy geometry (mm): three copies on an A4 page.
constexpr double AlturaVia = 92;
// A4's 210 mm less the two 10 mm side margins. Three copies of 92 mm make a band of 276 mm, which
// fits in the 281 mm between the 8 mm top and bottom margins, so the copies can grow by 5 mm in
// all.
constexpr double LarguraVia = 190;

// One caption and the field printed after it on a copy ("" caption: the
// field alone), in mm from the copy's top-left corner.
struct CampoVia {
    const char *rotulo;
    const char *campo;
    // The field starts where its caption ends, at esquerda + larguraRotulo. In the first row the
    // caption takes 0 to 9 mm and the field 9 to 27, just short of the next caption at 28.
    double esquerda, topo, larguraRotulo, larguraCampo;
    const char *mascara;
};

// The body of a copy, below its header.
const CampoVia CamposVia[] = {
    {"CT-e", "NUMERO_DOCUMENTO", 0, 19, 9, 18, nullptr},
    {"Série", "SERIE", 28, 19, 9, 8, nullptr},
    {"Chave", "CHAVE_ACESSO", 46, 19, 10, 80, nullptr},
    {"Viagem", "ID_CTE_VIAGEM", 138, 19, 12, 16, nullptr},
    {"CIOT", "REGISTRO_CIOT", 166, 19, 8, 24, nullptr},

    {"Contratado", "SUBCONTRATADO_NOME", 0, 24, 17, 80, nullptr},
    {"CPF/CNPJ", "SUBCONTRATADO_CPF_CNPJ", 98, 24, 15, 32, nullptr},
    {"RG/IE", "SUBCONTRATADO_RG_INSCRICAO", 146, 24, 10, 34, nullptr},
    {"Endereço", "SUBCONTRATADO_ENDERECO", 0, 28, 15, 82, nullptr},
    {"Cidade", "SUBCONTRATADO_CIDADE_UF", 98, 28, 11, 48, nullptr},
    {"Fone", "SUBCONTRATADO_FONE", 158, 28, 8, 24, nullptr},

    {"Motorista", "MOTORISTA_NOME", 0, 33, 15, 70, nullptr},
    {"CPF", "MOTORISTA_CPF", 86, 33, 7, 27, nullptr},
    {"RG", "MOTORISTA_RG", 121, 33, 5, 24, nullptr},
    {"Fone", "MOTORISTA_FONE", 151, 33, 8, 31, nullptr},
    {"CNH", "MOTORISTA_CNH", 0, 37, 7, 25, nullptr},
    {"Validade", "MOTORISTA_VALIDADE_CNH", 33, 37, 13, 18, "dd/mm/yyyy"},
    {"PIS", "MOTORISTA_PIS", 66, 37, 6, 22, nullptr},
    {"Cidade", "MOTORISTA_CIDADE_UF", 96, 37, 11, 60, nullptr},

    {"Veículo", "VEICULO1", 0, 42, 12, 83, nullptr},
    {"", "VEICULO2", 97, 42, 0, 93, nullptr},
    {"", "VEICULO3", 12, 46, 0, 83, nullptr},
    {"", "VEICULO4", 97, 46, 0, 93, nullptr},

    {"Tomador", "TOMADOR_RAZAO_SOCIAL", 0, 51, 14, 84, nullptr},
    {"CNPJ", "TOMADOR_CNPJ", 100, 51, 9, 32, nullptr},
    {"Expedidor", "EXPEDIDOR_NOME", 0, 55, 15, 79, nullptr},
    {"Recebedor", "RECEBEDOR_NOME", 97, 55, 16, 77, nullptr},
    {"Produto", "PRODUTO_PREDOMINANTE", 0, 59, 13, 60, nullptr},
    {"Valor Carga", "VALOR_TOTAL_CARGA", 76, 59, 18, 24, "#,0.00"},
    {"Quantidade", "QUANTIDADE_CARGA", 121, 59, 17, 52, nullptr},
    {"Notas", "NOTAS_FISCAIS", 0, 63, 10, 110, nullptr},
    {"Valor Serviço", "VALOR_PRESTACAO_SERVICO_TOTAL", 121, 63, 21, 28, "#,0.00"},

    {"Frete Contratado", "TOTAL_SUBCONTRATACAO", 0, 68, 26, 20, "#,0.00"},
    {"INSS", "VALOR_INSS", 48, 68, 8, 16, "#,0.00"},
    {"SEST/SENAT", "VALOR_SISTSENAT", 74, 68, 18, 16, "#,0.00"},
    {"IRRF", "VALOR_IRRF", 110, 68, 8, 16, "#,0.00"},
    {"Seguro", "VALOR_SEGURO", 136, 68, 11, 16, "#,0.00"},
    {"Pedágio", "VALOR_PEDAGIO", 0, 72, 13, 20, "#,0.00"},
    {"Adiantamento", "SUBCONTRATADO_ADIANTAMENTO", 36, 72, 21, 20, "#,0.00"},
    {"Outros Descontos", "OUTROS_DESCONTOS", 80, 72, 26, 16, "#,0.00"},
    {"Saldo a Receber", "SALDO_RECEBER", 125, 72, 25, 24, "#,0.00"},
    {"Valor Combinado", "VALOR_COMBINADO", 0, 76, 25, 21, "#,0.00"},
    {"Qtde Entregue", "QUANTIDADE_ENTREGUE", 50, 76, 22, 20, "#,0.####"},
    {"Tolerância", "TOLERANCIA", 96, 76, 17, 30, nullptr},
};

QFont fonte(double pontos, bool negrito = false)
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(pontos);
    f.setBold(negrito);
    return f;
}

} // namespace

// The value is judged by its text, so a numeric 0 reads as "0" and counts as a contract.
bool EhContratoTransporte(const QVariant &registroCiot)
{
    return !registroCiot.isNull() && !registroCiot.toString().isEmpty();
}

// Fills one notice per copy: ppMemo1 for the advance, ppMemo2 for the driver, ppMemo3 for the road
// transport copy. A contract repeats one notice, ending in the CIOT, on all three. A freight
// letter leaves ppLabel278 empty, which clears what a contract printed before it may have left in
// the label.
TextosCartaFrete TextosDaCartaFrete(const QVariant &registroCiot)
{
    TextosCartaFrete t;
    if (EhContratoTransporte(registroCiot)) {
        const QStringList aviso{Atencao, QStringLiteral("NÃO NEGOGIAVEL EM POSTOS DE COMBUSTÍVEIS"),
                                QStringLiteral("REGISTRO NO CIOT: ") + registroCiot.toString()};
        t.ppMemo1 = t.ppMemo2 = t.ppMemo3 = aviso;
        t.pplblcontrato = QStringLiteral("CONTRATO DE TRANSPORTES");
        t.ppLabel278 = QStringLiteral("RODOVIÁRIO DE BENS");
        return t;
    }
    t.ppMemo3 = QStringList{Atencao, QStringLiteral("VALIDO PARA TROCA EM POSTOS DE COMBUSTÍVEIS"),
                            QStringLiteral("EM ATÉ 10 DIAS DA EMISSÃO")};
    t.pplblcontrato = QStringLiteral("CARTA FRETE");
    t.ppMemo1 = QStringList{Atencao, QStringLiteral("NO PAGAMENTO DE ADIANTAMENTO CHECAR NOTA FISCAL,"),
                            QStringLiteral("PLACA E DADOS DO MOTORISTA")};
    t.ppMemo2 = QStringList{Atencao, QStringLiteral("NÃO VALE PARA RECEBIMENTO DE FRETE")};
    return t;
}

// The band has to exist before adicionarVia runs, because the copies are added to it; they start
// at 0, 92 and 184 mm. In the hook the texts come before the logos, since ppCartaFreteBeforePrint
// settles which logo images are enabled and ppDetailBand7BeforePrint passes that state on.
TRelatorioCartaFrete::TRelatorioCartaFrete()
{
    title = QStringLiteral("Carta Frete");
    pageSize = QPageSize(QPageSize::A4);
    margins = QMarginsF(10, 8, 10, 8);
    font = fonte(7);
    ppDetailBand7 = addBand(ReportBandType::Detail, 3 * AlturaVia, QStringLiteral("ppDetailBand7"));
    for (int via = 0; via < 3; ++via)
        adicionarVia(via, via * AlturaVia);
    ppDetailBand7->beforePrint = [this](ReportBand &, bool &) {
        ppCartaFreteBeforePrint();
        ppDetailBand7BeforePrint();
    };
}

// via must be 0, 1 or 2, as it indexes nomesVia and picks the member pointers. The two lambdas add
// topo themselves, so their positions are relative to the copy, while items made with b.add need
// topo in setGeometry.
void TRelatorioCartaFrete::adicionarVia(int via, double topo)
{
    ReportBand &b = *ppDetailBand7;
    const auto rotulo = [&](const QString &texto, double l, double t, double w, double h = 4) {
        ReportLabel *r = b.addLabel(texto, l, topo + t, w, h);
        r->font = fonte(6.5, true);
        return r;
    };
    const auto campo = [&](const QString &nome, double l, double t, double w, double h = 4) {
        ReportField *f = b.addField(nome, l, topo + t, w, h);
        f->font = fonte(7);
        return f;
    };
    // Logos and titles take no suffix, "1" and "2", whereas memos and draft marks count from 1:
    // the second copy has ppLogoEmpresa1 but ppMemo2.
    const QString sufixo = via == 0 ? QString() : QString::number(via);

    // Header: the logo, the issuer, the title, the copy's name, the number.
    ReportImage *logo = b.add<ReportImage>();
    logo->name = QStringLiteral("ppLogoEmpresa") + sufixo;
    logo->setGeometry(0, topo, 28, 15);
    logo->stretch = logo->keepAspect = true;
    (via == 0 ? ppLogoEmpresa : via == 1 ? ppLogoEmpresa1 : ppLogoEmpresa2) = logo;
    cabecalho.push_back(logo);
    ReportField *razao = campo(QStringLiteral("EMITENTE_RAZAO_SOCIAL"), 30, 0, 104, 5);
    razao->font = fonte(9, true);
    cabecalho.push_back(razao);
    const struct {
        const char *rotulo;
        const char *campo;
        double esquerda, topo, larguraRotulo, larguraCampo;
    } emitente[] = {
        {"CNPJ", "EMITENTE_CNPJ", 30, 5, 9, 34},
        {"Inscr. Estadual", "EMITENTE_INSCRICAO_ESTADUAL", 74, 5, 23, 37},
        {"Endereço", "EMITENTE_LOGRADOURO_COMPLETO", 30, 9, 15, 89},
        {"CEP", "EMITENTE_CEP_COMPLETO", 30, 13, 8, 96},
    };
    for (const auto &e : emitente) {
        cabecalho.push_back(rotulo(QString::fromUtf8(e.rotulo), e.esquerda, e.topo, e.larguraRotulo));
        cabecalho.push_back(campo(QString::fromLatin1(e.campo), e.esquerda + e.larguraRotulo, e.topo, e.larguraCampo));
    }
    // This caption is replaced for each letter. The title goes into titulos_ and not into
    // cabecalho because ocultarCabecalhoCartaFrete turns it off even when the rest of the header
    // stays.
    ReportLabel *titulo = rotulo(QStringLiteral("CARTA FRETE"), 136, 0, 54, 6);
    titulo->font = fonte(11, true);
    titulo->alignment = ReportAlignment::Right;
    titulo->name = QStringLiteral("pplblcontrato") + sufixo;
    if (via == 0)
        pplblcontrato = titulo;
    titulos_.push_back(titulo);
    static const char *const nomesVia[] = {"ADIANTAMENTO DE FRETE", "MOTORISTA", "RODOVIARIO DE BENS"};
    ReportLabel *nomeVia = rotulo(QString::fromLatin1(nomesVia[via]), 136, 6, 54);
    nomeVia->alignment = ReportAlignment::Right;
    cabecalho.push_back(nomeVia);
    // The letter's number and issue date are left out of cabecalho, so they print even when the
    // header is suppressed.
    rotulo(QStringLiteral("Nº"), 150, 10, 6);
    ReportField *numero = campo(QStringLiteral("NUMERO_CARTA_FRETE"), 156, 10, 34);
    numero->font = fonte(8, true);
    numero->alignment = ReportAlignment::Right;
    rotulo(QStringLiteral("Emissão"), 150, 14, 12);
    ReportField *emissao = campo(QStringLiteral("DATA_EMISSAO"), 162, 14, 28);
    emissao->displayFormat = QStringLiteral("dd/mm/yyyy");
    emissao->alignment = ReportAlignment::Right;

    ReportShape *linha = b.add<ReportShape>();
    linha->kind = ReportShape::Kind::HorizontalLine;
    linha->setGeometry(0, topo + 17.5, LarguraVia, 0.5);

    for (const CampoVia &c : CamposVia) {
        // Rows without a caption have larguraRotulo 0, so the field starts exactly at esquerda, as
        // VEICULO2 does at 97 mm.
        if (*c.rotulo)
            rotulo(QString::fromUtf8(c.rotulo), c.esquerda, c.topo, c.larguraRotulo);
        ReportField *f = campo(QString::fromLatin1(c.campo), c.esquerda + c.larguraRotulo, c.topo, c.larguraCampo);
        if (c.mascara)
            f->displayFormat = QString::fromLatin1(c.mascara);
    }

    // The copy's notice, the employee who issued it, the draft mark.
    ReportMemo *memo = b.add<ReportMemo>();
    memo->font = fonte(7, true);
    // The last body row ends at 76 + 4 = 80 mm and the cut line sits at 91, so the notice has to
    // stay within this strip.
    memo->setGeometry(0, topo + 80.5, 110, 10);
    memo->name = QStringLiteral("ppMemo") + QString::number(via + 1);
    (via == 0 ? ppMemo1 : via == 1 ? ppMemo2 : ppMemo3) = memo;
    if (via == 2) {
        ppLabel278 = rotulo(QString(), 112, 80.5, 40);
        ppLabel278->name = QStringLiteral("ppLabel278");
    }
    rotulo(QStringLiteral("Emitido por"), 112, 85, 18);
    campo(QStringLiteral("FUNCINARIO"), 130, 85, 60);

    ReportLabel *semValor = rotulo(QStringLiteral("Sem Valor"), 60, 36, 70, 14);
    semValor->font = fonte(28, true);
    semValor->color = QColor(200, 0, 0);
    semValor->alignment = ReportAlignment::Center;
    semValor->name = QStringLiteral("pplblSemValor") + QString::number(via + 1);
    // Starts hidden; mostrarSemValor switches the three marks together.
    semValor->enabled = false;
    (via == 0 ? pplblSemValor1 : via == 1 ? pplblSemValor2 : pplblSemValor3) = semValor;

    // Where the copy is cut from the next.
    ReportShape *corte = b.add<ReportShape>();
    corte->kind = ReportShape::Kind::HorizontalLine;
    corte->penWidth = 0.1;
    // One millimetre inside the copy, which puts the lines at 91, 183 and 275 mm and keeps the
    // last one within the 276 mm band.
    corte->setGeometry(0, topo + AlturaVia - 1, LarguraVia, 0.5);
}

// Has to be called before printing, since the per-letter hook reads its row through source. The
// report owns the row source and source only points to it, so both are replaced together when
// other letters are given.
void TRelatorioCartaFrete::apontarPara(DataSet &cartas)
{
    ppBDECartaFrete = std::make_unique<DataSetRowSource>(cartas);
    source = ppBDECartaFrete.get();
}

void TRelatorioCartaFrete::mostrarSemValor(bool mostrar)
{
    for (ReportLabel *l : {pplblSemValor1, pplblSemValor2, pplblSemValor3})
        l->enabled = mostrar;
}

// The first mark stands for all three, because mostrarSemValor gives them the same value.
bool TRelatorioCartaFrete::semValorVisivel() const { return pplblSemValor1->enabled; }

// Each letter of the rows decides its own texts and header: a page of
// letters with and without CIOT prints each one as what it is.
void TRelatorioCartaFrete::ppCartaFreteBeforePrint()
{
    const QVariant ciot = source->value(QStringLiteral("REGISTRO_CIOT"));
    const TextosCartaFrete t = TextosDaCartaFrete(ciot);
    ppMemo1->lines = t.ppMemo1;
    ppMemo2->lines = t.ppMemo2;
    ppMemo3->lines = t.ppMemo3;
    // Titles and header items are switched back on first, because the letter before may have
    // hidden them and the same items are reused from letter to letter.
    for (ReportLabel *titulo : titulos_) {
        titulo->caption = t.pplblcontrato;
        titulo->enabled = true;
    }
    ppLabel278->caption = t.ppLabel278;
    for (ReportItem *item : cabecalho)
        item->enabled = true;
    if (retirarCabecalho && retirarCabecalho(source->value(QStringLiteral("EMITENTE_ID_ENTIDADE"))))
        ocultarCabecalhoCartaFrete(EhContratoTransporte(ciot));
}

// A contract keeps its logos and issuer data and loses only the title; a freight letter loses
// both.
void TRelatorioCartaFrete::ocultarCabecalhoCartaFrete(bool contrato)
{
    for (ReportItem *item : cabecalho)
        item->enabled = contrato;
    for (ReportLabel *titulo : titulos_)
        titulo->enabled = false;
}

// The company's logo into the three copies, once for the report's life
// (the manager's rule for the letter's logos).
void TRelatorioCartaFrete::ppDetailBand7BeforePrint()
{
    using Logo = U_eDoc::TF_eDoc::LogoRelatorio;
    // Each image's enabled state and picture go to the loader in a Logo, and the pictures are
    // copied back afterwards. The three start from the same tag, and the first one's resulting tag
    // is kept in tagLogo_ for the next letter, so that the loader sees what the earlier call left.
    Logo logos[3];
    ReportImage *imagens[3] = {ppLogoEmpresa, ppLogoEmpresa1, ppLogoEmpresa2};
    for (int i = 0; i < 3; ++i)
        logos[i] = Logo{tagLogo_, imagens[i]->enabled, imagens[i]->picture};
    U_eDoc::TF_eDoc::carregarLogotiposCartaFrete(logos[0], logos[1], logos[2]);
    tagLogo_ = logos[0].Tag;
    for (int i = 0; i < 3; ++i)
        imagens[i]->picture = logos[i].Picture;
}

// Breaks the line with a bare carriage return, which the dialog turns into a newline for its
// label. For numeros "12, 13" the first line reads: Carta Frete  Nº [12, 13] já impressa.
QString TextoReimpressaoCartaFrete(const QString &numeros)
{
    return QStringLiteral("Carta Frete  Nº [") + numeros + QStringLiteral("] já impressa.\rDeseja reimprimir?");
}

// The answer is the modal result, Yes or No, and chkRascunho holds whether the reprint is a draft.
// The box starts checked, so a plain Yes means a draft and a valid copy takes a deliberate untick.
TF_ReimpressaoCartaFrete::TF_ReimpressaoCartaFrete(QWidget *Owner, const QString &numeros) : Form(Owner)
{
    setObjectName(QStringLiteral("TF_ReimpressaoCartaFrete"));
    SetCaption(QStringLiteral("Reimpressão de Carta frete"));
    Panel *p = Client();
    lblMensagem = new Label(p, QStringLiteral("lblMensagem"), TextoReimpressaoCartaFrete(numeros).replace(u'\r', u'\n'));
    lblMensagem->setGeometry(8, 8, 420, 60);
    lblMensagem->setWordWrap(true);
    chkRascunho = new CheckBox(p, QStringLiteral("chkRascunho"), QStringLiteral("Modo Rascunho."));
    chkRascunho->setGeometry(8, 100, 300, 17);
    chkRascunho->SetChecked(true);
    btnSim = new SpeedButton(p, QStringLiteral("btnSim"), QStringLiteral("&Sim"));
    btnSim->setGeometry(250, 120, 80, 24);
    btnNao = new SpeedButton(p, QStringLiteral("btnNao"), QStringLiteral("&Não"));
    btnNao->setGeometry(340, 120, 80, 24);
    btnSim->OnClick = [this](QObject *) { SetModalResult(ModalResult::Yes); };
    btnNao->OnClick = [this](QObject *) { SetModalResult(ModalResult::No); };
    TeclasOkCancela(btnSim, btnNao);
    resize(440, 150);
}
