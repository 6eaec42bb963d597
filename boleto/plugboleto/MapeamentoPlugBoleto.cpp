/*
 * Holds the tables that pair dataset columns with the service's field names, and turns a dataset
 * row into a JSON object by walking such a table. CriaListasMapeamento copies the tables into
 * shared global lists, which must exist before a caller passes one to LinhaParaJSON. For each
 * entry the value comes from the column when the dataset has it, and otherwise from a default for
 * the entry's type. The variant chosen by the caller decides how text, decimals, times and money
 * are written.
 */
#include "boleto/plugboleto/MapeamentoPlugBoleto.h"
#include "foundation/GanchosRegistrados.h"

#include "platform/db/DataSet.h"
#include "platform/types/Format.h"

#include <memory>
#include <span>

namespace {

// One pairing of a source column with a service field. The type defaults to text, so a row names
// it only when the value needs another JSON form; an empty Coluna means there is no source.
struct Entrada {
    const char *Coluna;
    const char *Campo;
    TJSONTipoCampo Tipo = tpString;
};

// Boleto inclusion: source column and service field and source column, in the order of the
// request's keys. A field without a column is always sent empty.
constexpr Entrada CamposBoleto[] = {
    {"LOCAL_PAGAMENTO", "TituloLocalPagamento"},
    {"CONTA_CORRENTE_DEFAULT", "CedenteContaNumero"},
    {"DIGITO_CONTA_CORRENTE_DEFAULT", "CedenteContaNumeroDV"},
    {"ID_ESPECIE_COBRANCA", "CedenteConvenioNumero"},
    {"CODIGO_BANCO", "CedenteContaCodigoBanco"},
    {"CNPJ_CLIENTE", "SacadoCPFCNPJ"},
    {"EMAIL_FINANCEIRO", "SacadoEmail"},
    {"ENDERECO_NUMERO_PLUGBOLETO", "SacadoEnderecoNumero"},
    {"BAIRRO", "SacadoEnderecoBairro"},
    {"CEP", "SacadoEnderecoCep"},
    {"CIDADE", "SacadoEnderecoCidade"},
    {"COMPLEMENTO_CEDENTE", "SacadoEnderecoComplemento"},
    {"ENDERECO", "SacadoEnderecoLogradouro"},
    {"SacadoEnderecoPais", "SacadoEnderecoPais"},
    {"UF", "SacadoEnderecoUf"},
    {"NOME_CLIENTE", "SacadoNome"},
    {"SacadoTelefone", "SacadoTelefone"},
    {"SacadoCelular", "SacadoCelular"},
    {"DATA_EMISSAO", "TituloDataEmissao"},
    {"DATA_VENCIMENTO", "TituloDataVencimento"},
    {"NUMERO_TITULO_BANCO", "TituloNossoNumero"},
    {"NUMERO_TITULO", "TituloNumeroDocumento"},
    {"VALOR", "TituloValor", tpMoney},
    {"ACEITE_COBRANCA", "TituloAceite"},
    {"TituloDocEspecie", "TituloDocEspecie"},
    {"", "TituloCodDesconto"},
    {"DATA_DESCONTO", "TituloDataDesconto"},
    {"DESCONTO", "TituloValorDescontoTaxa"},
    {"", "TituloCodDesconto2"},
    {"", "TituloDataDesconto2"},
    {"", "TituloValorDescontoTaxa2"},
    {"", "TituloCodigoJuros"},
    {"", "TituloDataJuros"},
    {"", "TituloValorJuros"},
    {"TituloCodigoMulta", "TituloCodigoMulta"},
    {"TituloDataMulta", "TituloDataMulta"},
    {"MULTA", "TituloValorMultaTaxa"},
    {"TituloCodProtesto", "TituloCodProtesto"},
    {"DIAS_PROTESTO", "TituloPrazoProtesto"},
    {"", "TituloCodBaixaDevolucao"},
    {"", "TituloPrazoBaixa"},
    {"", "TituloSacadorAvalista"},
    {"", "TituloSacadorAvalistaEndereco"},
    {"", "TituloSacadorAvalistaCidade"},
    {"", "TituloSacadorAvalistaCEP"},
    {"", "TituloSacadorAvalistaUF"},
    {"", "TituloInscricaoSacadorAvalista"},
    {"", "TituloEmissaoBoleto"},
    {"", "TituloCategoria"},
    {"", "TituloPostagemBoleto"},
    {"", "TituloCodEmissaoBloqueto"},
    {"", "TituloOutrosAcrescimos"},
    {"", "TituloInformacoesAdicionais"},
    {"", "TituloInstrucoes"},
    {"", "TituloParcela"},
    {"", "TituloVariacaoCarteira"},
    {"", "TituloCodigoReferencia"},
    {"", "TituloTipoCobranca"},
};

// Print request.
constexpr Entrada CamposImpressao[] = {{"TIPO_IMPRESSAO_PLUGBOLETO", "TipoImpressao", tpInteger}};

// The service's records of the cedente, the account and the agreement. No
// request reads them; they keep the service's field names beside the others.
constexpr Entrada CamposCedente[] = {
    {"", "CedenteRazaoSocial"},        {"", "CedenteNomeFantasia"},      {"", "CedenteCPFCNPJ"},
    {"", "CedenteEnderecoLogradouro"}, {"", "CedenteEnderecoNumero"},    {"", "CedenteEnderecoComplemento"},
    {"", "CedenteEnderecoBairro"},     {"", "CedenteEnderecoCEP"},       {"", "CedenteEnderecoCidadeIBGE"},
    {"", "CedenteTelefone"},           {"", "CedenteEmail"},
};

// Types still matter in a list without columns, because ListaPorCampo copies them into its
// entries.
constexpr Entrada CamposConta[] = {
    {"", "ContaCodigoBanco"},           {"", "ContaAgencia"},
    {"", "ContaAgenciaDV"},             {"", "ContaNumero"},
    {"", "ContaNumeroDV"},              {"", "ContaTipo"},
    {"", "ContaCodigoBeneficiario"},    {"", "ContaCodigoEmpresa"},
    {"", "ContaValidacaoAtiva", tpBoolean}, {"", "ContaImpressaoAtualizada", tpBoolean},
};

constexpr Entrada CamposConvenio[] = {
    {"", "ConvenioNumero"},
    {"", "ConvenioDescricao"},
    {"", "ConvenioCarteira"},
    {"", "ConvenioEspecie"},
    {"", "ConvenioPadraoCNAB"},
    {"", "ConvenioReiniciarDiariamente", tpBoolean},
    {"", "ConvenioNumeroRemessa"},
    {"", "ConvenioUtilizaVan", tpBoolean},
    {"", "Conta"},
    {"", "ConvenioDensidaDeRemessa", tpInteger},
    {"", "ConvenioApiId"},
    {"", "ConvenioApiKey"},
    {"", "ConvenioApiSecret"},
    {"", "ConvenioEstacao"},
    {"", "ConvenioNossoNumeroBanco", tpBoolean},
};

// A list whose items are the column names (and whose entries carry them).
TListaMapeamento *ListaPorColuna(std::span<const Entrada> campos)
{
    // Many rows share the empty column name, so an item's text does not identify an entry in this
    // list; its position does.
    auto *lista = new TListaMapeamento;
    for (const Entrada &e : campos)
        lista->AddObject(QString::fromUtf8(e.Coluna),
                         new TDeDadosParaJSON(QString::fromUtf8(e.Coluna), QString::fromUtf8(e.Campo), e.Tipo));
    return lista;
}

// A list whose items are the field names; its entries carry no names.
TListaMapeamento *ListaPorCampo(std::span<const Entrada> campos)
{
    // The field name lives in the item text alone. Such a list does not suit LinhaParaJSON, which
    // takes both the column and the key from the entry.
    auto *lista = new TListaMapeamento;
    for (const Entrada &e : campos)
        lista->AddObject(QString::fromUtf8(e.Campo), new TDeDadosParaJSON(QString(), QString(), e.Tipo));
    return lista;
}

// Decides whether a numeric or money entry may read the column as a decimal. Integer columns are
// not included, so a money entry over one gets no key.
bool ColunaDecimal(const Field &f)
{
    return f.DataType() == FieldType::Float || f.DataType() == FieldType::Numeric ||
           f.DataType() == FieldType::Currency;
}

bool ColunaInteira(const Field &f)
{
    return f.DataType() == FieldType::Integer || f.DataType() == FieldType::LargeInt;
}

// The value of a found column; nullptr adds no key.
TZAbstractObject *ValorDaColuna(const Field &f, TJSONTipoCampo tipo, VarianteMapeamento variante)
{
    const bool inclusao = variante == VarianteMapeamento::Inclusao;
    switch (tipo) {
    case tpString: {
        QString texto = f.AsString();
        // The inclusion request replaces just the capital Á: "ÁGUA" is sent as "AGUA", while "São"
        // keeps its accent.
        if (inclusao)
            texto.replace(QChar(u'Á'), QChar(u'A'));
        return new _String(texto);
    }
    case tpNumeric:
        // A decimal goes out as the column's own text in the inclusion request and as a JSON
        // number in the print request.
        if (ColunaDecimal(f))
            return inclusao ? static_cast<TZAbstractObject *>(new _String(f.AsString())) : new _Double(f.AsFloat());
        if (ColunaInteira(f))
            return new _Integer(f.AsInteger());
        // A column that is neither decimal nor integer, such as a text one, leaves the key out
        // instead of sending a zero.
        return nullptr;
    case tpInteger:
        return new _Integer(f.AsInteger());
    case tpBoolean:
        return new _Boolean(f.AsBoolean());
    case tpDate:
        // A blank date is sent as a JSON null, so the key is still present.
        if (f.AsString().trimmed().isEmpty())
            return TJSONObject::NULL_();
        // 1 December 2026 becomes "01-12-2026". The dates in CamposBoleto are declared as text, so
        // they take the string branch and not this format.
        return new _String(FormatDateTime(QStringLiteral("dd-mm-yyyy"), f.AsDateTime()));
    case tpDateTime:
        if (f.AsString().trimmed().isEmpty())
            return TJSONObject::NULL_();
        // The two requests differ in the mark before the milliseconds: 10:05:07.250 for the
        // inclusion, 10:05:07:250 for the print. The T is quoted to be copied as a letter, and nn
        // stands for minutes.
        return new _String(FormatDateTime(inclusao ? QStringLiteral("dd-mm-yyyy'T'hh:nn:ss.zzz")
                                                   : QStringLiteral("dd-mm-yyyy'T'hh:nn:ss:zzz"),
                                          f.AsDateTime()));
    case tpMoney:
        // Money passes through the currency type to get two fixed decimals and digit grouping, so
        // 1234.5 has one grouping mark and ends in 50. The print variant adds no key for money.
        if (inclusao && ColunaDecimal(f))
            return new _String(FormatCurr(QStringLiteral("#,##0.00"), StrToCurr(f.AsString())));
        return nullptr;
    }
    return nullptr;
}

// The default for an entry whose column is not named or not in the dataset. TituloCodDesconto, for
// example, has no column and goes out as an empty text.
TZAbstractObject *ValorSemColuna(TJSONTipoCampo tipo, VarianteMapeamento variante)
{
    switch (tipo) {
    case tpString:
        return new _String(QString());
    case tpBoolean:
        return new _Boolean(false);
    case tpDate:
    case tpDateTime:
        return TJSONObject::NULL_();
    case tpMoney:
        // The print request leaves money out here too, as ValorDaColuna does; for the inclusion it
        // falls through to the zero of the number types.
        if (variante == VarianteMapeamento::Impressao)
            return nullptr;
        [[fallthrough]];
    case tpNumeric:
    case tpInteger:
        return new _Integer(0);
    }
    return nullptr;
}

} // namespace

void CriaListasMapeamento()
{
    // Runs on every call, also when all the lists are already there.
    MarcaGanchoRegistrado(QStringLiteral("ListasMapeamento"));
    // The null checks make repeated calls harmless: a list that exists is kept with its entries,
    // and pointers taken earlier stay valid.
    if (!ListaMapeamentoBoleto)
        ListaMapeamentoBoleto = ListaPorColuna(CamposBoleto);
    if (!ListaMapeamentoImpressao)
        ListaMapeamentoImpressao = ListaPorColuna(CamposImpressao);
    if (!ListaMapeamentoCedente)
        ListaMapeamentoCedente = ListaPorCampo(CamposCedente);
    if (!ListaMapeamentoConta)
        ListaMapeamentoConta = ListaPorCampo(CamposConta);
    if (!ListaMapeamentoConvenio)
        ListaMapeamentoConvenio = ListaPorCampo(CamposConvenio);
}

TJSONObject *LinhaParaJSON(const DataSet &Dados, const TListaMapeamento &Lista, VarianteMapeamento Variante)
{
    // The smart pointer frees the half-built object if a conversion throws; release hands it to
    // the caller at the end.
    auto objeto = std::make_unique<TJSONObject>();
    for (int i = 0; i < Lista.Count(); ++i) {
        const TDeDadosParaJSON *e = Lista.Objects(i);
        if (!e)
            continue;
        // A named column that the dataset lacks is treated like an unnamed one. A query without
        // SacadoTelefone therefore still sends that key, with an empty text.
        const Field *f = e->NomeColunaDataSet().isEmpty() ? nullptr : Dados.FindField(e->NomeColunaDataSet());
        TZAbstractObject *valor = f ? ValorDaColuna(*f, e->TipoDoCampoJSON(), Variante)
                                    : ValorSemColuna(e->TipoDoCampoJSON(), Variante);
        // A null pointer here means that the key is left out, which differs from a JSON null, a
        // value that is put like the others.
        if (valor)
            objeto->put(e->NomeColunaAPI(), valor);
    }
    return objeto.release();
}
