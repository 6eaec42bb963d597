/*
 * Turns a batch of payments into the lines of a CNAB 240 file. lotesEscritos splits the batch into
 * lotes that fit the record fields and numbers them; escreve walks that list, keeping one
 * ContextoRegistro up to date and asking the bank's layout for each record's text. capacidadeItens
 * uses the same split to tell how many items fit, so the two agree. The free functions fill groups
 * of fields and rely on the context pointers being set for the record at hand.
 */
#include "payments/remittance/LeiauteCnab240.h"

#include "foundation/Rotinas.h"
#include "platform/types/AccentFolding.h"
#include "platform/types/Exception.h"

#include <algorithm>
#include <cmath>

namespace Cnab240 {

// Digits are extracted before the cut: the first 14 characters of "12.345.678/0001-00" hold only
// 11 digits.
QString Digitos(const QString &texto, int primeiros)
{
    return ExtraiNumeros(texto).left(primeiros);
}

QString TipoPessoa(const QString &tipo)
{
    return tipo == u"F"_qs ? u"1"_qs : u"2"_qs;
}

// The table must have BANCO and LOTE, whose lookups are used unchecked; NUMERO_REGISTRO may be
// absent, as in headers and trailers. Where LOTE is not fixed, c.lote must be set.
void Abertura(FixedRecord &r, const ContextoRegistro &c)
{
    if (!r.layout().find("BANCO")->isFixed())
        r.set("BANCO", c.parametro_(u"CODIGO_BANCO"_qs));
    if (!r.layout().find("LOTE")->isFixed())
        r.set("LOTE", c.lote->numeroLote);
    if (r.layout().find("NUMERO_REGISTRO"))
        r.set("NUMERO_REGISTRO", c.sequenciaLote);
}

void Empresa(FixedRecord &r, const ContextoRegistro &c)
{
    r.set("TIPO_INSCRICAO", c.parametro->inteiro(u"TIPO_INSCRICAO_EMPRESA"_qs));
    r.set("NUMERO_INSCRICAO", Digitos(c.parametro_(u"CNPJ_EMPRESA"_qs), 14));
    r.set("AGENCIA", c.parametro_(u"CODIGO_AGENCIA"_qs).left(5));
    r.set("CONTA", c.parametro_(u"NUMERO_CONTA"_qs).left(12));
    r.set("NOME_EMPRESA", c.parametro_(u"RAZAO_SOCIAL_EMPRESA"_qs));
}

void EnderecoEmpresa(FixedRecord &r, const ContextoRegistro &c)
{
    r.set("LOGRADOURO", c.parametro_(u"ENDERECO"_qs));
    r.set("CIDADE", c.parametro_(u"CIDADE"_qs));
    r.set("CEP", c.parametro_(u"CEP"_qs));
    r.set("COMPLEMENTO_CEP", c.parametro_(u"COMPLEMENTO_CEP"_qs));
    r.set("UF", c.parametro_(u"UF"_qs));
}

void Favorecido(FixedRecord &r, const ContextoRegistro &c)
{
    // The two registration fields come and go together, so finding the first stands for both. The
    // address fields below must exist in the table.
    if (r.layout().find("TIPO_INSCRICAO_FAVORECIDO")) {
        r.set("TIPO_INSCRICAO_FAVORECIDO", TipoPessoa(c.item_(u"TIPO_PESSOA_FAVORECIDO"_qs)));
        r.set("INSCRICAO_FAVORECIDO", Digitos(c.item_(u"CNPJ_FAVORECIDO"_qs), 14));
    }
    r.set("LOGRADOURO", c.item_(u"ENDERECO_FORNECEDOR"_qs));
    r.set("BAIRRO", c.item_(u"BAIRRO_FORNECEDOR"_qs));
    r.set("CIDADE", c.item_(u"CIDADE_FORNECEDOR"_qs));
    r.set("UF", c.item_(u"UF_FORNECEDOR"_qs));
}

void PagadorBeneficiario(FixedRecord &r, const ContextoRegistro &c)
{
    r.set("TIPO_INSCRICAO_PAGADOR", TipoPessoa(c.item_(u"TIPO_PESSOA_PAGADOR"_qs)));
    r.set("INSCRICAO_PAGADOR", Digitos(c.item_(u"CNPJ_CPF_PAGADOR"_qs), 15));
    r.set("NOME_PAGADOR", c.item_(u"RAZAO_SOCIAL_PAGADOR"_qs));
    r.set("TIPO_INSCRICAO_BENEFICIARIO", TipoPessoa(c.item_(u"TIPO_PESSOA_FAVORECIDO"_qs)));
    r.set("INSCRICAO_BENEFICIARIO", Digitos(c.item_(u"CNPJ_FAVORECIDO"_qs), 15));
    r.set("NOME_BENEFICIARIO", c.item_(u"RAZAO_SOCIAL_FAVORECIDO"_qs));
}

void Sacador(FixedRecord &r, const ContextoRegistro &c)
{
    r.set("TIPO_INSCRICAO_SACADOR", TipoPessoa(c.item_(u"TIPO_PESSOA_SACADOR"_qs)));
    r.set("INSCRICAO_SACADOR", Digitos(c.item_(u"CNPJ_CPF_SACADOR"_qs), 15));
    r.set("NOME_SACADOR", c.item_(u"RAZAO_SOCIAL_SACADOR"_qs));
}

} // namespace Cnab240

QStringList GeradorCnab240::validaItem(const RegistroDados &item, const RegistroDados &parametro) const
{
    QStringList achados = validaItemLeiaute(item, parametro);
    // Lotes are formed by service type: an item without one would be left
    // out of the file.
    if (item.texto(u"FINALIDADE_DOC"_qs).trimmed().isEmpty())
        achados << u"\"Tipo de Serviço\" inválido ou não preenchido!"_qs;
    const QString modalidade = item.texto(u"MODALIDADE_PAGAMENTO"_qs).trimmed();
    // An empty segment list means the layout cannot write the form. Reporting it here spares the
    // run the exception escreve throws for the same case.
    if (!modalidade.isEmpty() && segmentos(modalidade, item).empty())
        achados << u"Modalidade de pagamento %1 não é aceita neste leiaute!"_qs.arg(modalidade);
    return achados;
}

std::vector<GeradorCnab240::LoteEscrito> GeradorCnab240::lotesEscritos(FonteItensRemessa &itens) const
{
    // The limits follow from the field widths, five digits giving 99,999 and six giving 999,999,
    // and are worked out once.
    static const int maiorNumeroRegistro = MaiorNumero(Cnab240::SegmentoA, "NUMERO_REGISTRO");
    static const int maiorRegistrosLote = MaiorNumero(Cnab240::TrailerLote, "QUANTIDADE_REGISTROS");
    std::vector<LoteEscrito> escritos;
    for (const LoteRemessa &lote : itens.lotes()) {
        // The count starts at 2 for the lote's own header and trailer.
        LoteEscrito parte{lote, {}, 2};
        int numero = 0;
        for (RegistroDados &item : itens.itensDoLote(lote)) {
            const int registros = int(segmentos(lote.modalidadePagamento, item).size());
            // An item of three segments uses up one record number when numbering goes by item,
            // otherwise three.
            const int numeros = numeraPorItem() ? std::min(registros, 1) : registros;
            // An item is never split between lotes: with 99,998 numbers used, one needing three
            // opens a new part. The test for an empty part keeps a lote without items from being
            // pushed ahead of its first item.
            if (!parte.itens.empty()
                && (numero + numeros > maiorNumeroRegistro || parte.registros + registros > maiorRegistrosLote)) {
                escritos.push_back(std::move(parte));
                parte = LoteEscrito{lote, {}, 2};
                numero = 0;
            }
            numero += numeros;
            parte.registros += registros;
            // The move comes last, since segmentos above still reads the item.
            parte.itens.push_back(std::move(item));
        }
        escritos.push_back(std::move(parte));
    }
    // Numbering waits until all splitting is done, because each part also carries the total number
    // of lotes.
    for (std::size_t i = 0; i < escritos.size(); ++i) {
        escritos[i].lote.numeroLote = int(i) + 1;
        escritos[i].lote.qtdeLotes = int(escritos.size());
    }
    return escritos;
}

// The file's lote numbers stop short of 9999, the file trailer's; its
// trailer counts every record in six positions.
int GeradorCnab240::capacidadeItens(FonteItensRemessa &itens) const
{
    static const int maiorLote = MaiorNumero(Cnab240::HeaderLote, "LOTE") - 1;
    static const int maiorRegistrosArquivo = MaiorNumero(Cnab240::TrailerArquivo, "QUANTIDADE_REGISTROS");
    const std::vector<LoteEscrito> lotes = lotesEscritos(itens);
    int capacidade = 0;
    int registros = 2; // file header and trailer
    for (std::size_t i = 0; i < lotes.size(); ++i) {
        const LoteEscrito &lote = lotes[i];
        if (int(i) + 1 > maiorLote)
            return capacidade;
        if (registros + lote.registros <= maiorRegistrosArquivo) {
            registros += lote.registros;
            capacidade += int(lote.itens.size());
            continue;
        }
        // The items of this lote that still fit, behind its header and trailer.
        registros += 2;
        // Say 999,990 records are counted and the next lote has 12. Its header and trailer bring
        // the count to 999,992, and three items of two segments reach 999,998; a fourth would pass
        // 999,999, so three more are counted.
        for (const RegistroDados &item : lote.itens) {
            registros += int(segmentos(lote.lote.modalidadePagamento, item).size());
            if (registros > maiorRegistrosArquivo)
                break;
            ++capacidade;
        }
        return capacidade;
    }
    // All fit, and so do the items no lote takes (a finding of their own).
    return int(itens.itens().size());
}

// The counters in cont must arrive at zero, since the file trailer's record count is taken from
// them.
void GeradorCnab240::escreve(const DadosRemessa &dados, const SaidaLinha &saida, ContadoresRemessa &cont) const
{
    ContextoRegistro c;
    c.pagamento = &dados.pagamento;
    c.parametro = &dados.parametro;
    c.agora = dados.agora;
    const DateTime dataPagamento = dados.pagamento.data(u"DATA_PAGAMENTO"_qs);

    auto grava = [&](const QString &linha, bool controle) {
        saida(linha);
        ++cont.QtdeRegistrosGerados;
        if (controle)
            ++cont.QtdeRegistrosControle;
    };

    const std::vector<LoteEscrito> lotes = lotesEscritos(dados.itens);
    // Thrown before the first line goes out, so an empty batch writes nothing.
    if (lotes.empty())
        throw Exception(u"Nenhum pagamento do lote pode ser gravado no arquivo!"_qs);
    for (const LoteEscrito &escrito : lotes) {
        const LoteRemessa &lote = escrito.lote;
        c.lote = &lote;
        // Cleared so that a header cannot pick up the item of the lote before.
        c.item = nullptr;
        c.ajuste = nullptr;
        // The file header is written inside the loop because its context then already has a lote,
        // and with it the number of lotes. Comparing addresses works as the loop goes by
        // reference.
        if (&escrito == &lotes.front())
            grava(headerArquivo(c), true);
        grava(headerLote(c), true);
        c.registrosLote = 1;
        c.sequenciaLote = 0;
        c.somaLote = c.somaEncargosLote = c.somaDescontosLote = Currency();
        for (const RegistroDados &item : escrito.itens) {
            c.item = &item;
            const AjusteTitulo aj = ajuste(item, dataPagamento, dados.agora);
            c.ajuste = &aj;
            const std::vector<Segmento> registros = segmentos(lote.modalidadePagamento, item);
            if (registros.empty())
                throw Exception(
                    u"Modalidade de pagamento %1 não é aceita neste leiaute!"_qs.arg(lote.modalidadePagamento));
            for (std::size_t i = 0; i < registros.size(); ++i) {
                const Segmento segmento = registros[i];
                // Raised before the record is written, as Abertura reads it. Two items of two
                // segments are numbered 1, 1, 2, 2 by item, or 1, 2, 3, 4 by record.
                if (i == 0 || !numeraPorItem())
                    ++c.sequenciaLote;
                grava(segmento(c), false);
                ++c.registrosLote;
                ++cont.QtdeDetalhes;
            }
            // The lote's sum is what the layout says was written, while the total for the file
            // check adds VALOR_BRUTO; the two may differ.
            c.somaLote += valorEscrito(lote.modalidadePagamento, item, aj);
            acumulaLote(c, aj);
            if (somaValores())
                cont.ValorTotalGerado += item.valor(u"VALOR_BRUTO"_qs);
            ++cont.itensEscritos;
        }
        // The adjustment is a local of the finished loop pass, so its pointer must not reach the
        // trailer.
        c.item = nullptr;
        c.ajuste = nullptr;
        // Counted before writing, so that the trailer includes itself: a header, four details and
        // the trailer make 6.
        ++c.registrosLote;
        grava(trailerLote(c), true);
    }
    // grava counts a line only after its text is built, hence the extra one: a file header and one
    // lote of 6 records give 8. c.lote still points to the last lote here.
    c.registrosArquivo = cont.QtdeRegistrosGerados + 1;
    grava(trailerArquivo(c), true);
}
