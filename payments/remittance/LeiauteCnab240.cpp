#include "payments/remittance/LeiauteCnab240.h"

#include "foundation/Rotinas.h"
#include "platform/types/AccentFolding.h"
#include "platform/types/Exception.h"

#include <cmath>

namespace Cnab240 {

QString Digitos(const QString &texto, int primeiros)
{
    return ExtraiNumeros(texto).left(primeiros);
}

QString TipoPessoa(const QString &tipo)
{
    return tipo == u"F"_qs ? u"1"_qs : u"2"_qs;
}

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
    if (!modalidade.isEmpty() && segmentos(modalidade, item).empty())
        achados << u"Modalidade de pagamento %1 não é aceita neste leiaute!"_qs.arg(modalidade);
    return achados;
}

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

    const std::vector<LoteRemessa> lotes = dados.itens.lotes();
    if (lotes.empty())
        throw Exception(u"Nenhum pagamento do lote pode ser gravado no arquivo!"_qs);
    for (const LoteRemessa &lote : lotes) {
        c.lote = &lote;
        c.item = nullptr;
        c.ajuste = nullptr;
        if (&lote == &lotes.front())
            grava(headerArquivo(c), true);
        grava(headerLote(c), true);
        c.registrosLote = 1;
        c.sequenciaLote = 0;
        c.somaLote = c.somaEncargosLote = c.somaDescontosLote = Currency();
        for (const RegistroDados &item : dados.itens.itensDoLote(lote)) {
            c.item = &item;
            const AjusteTitulo aj = ajuste(item, dataPagamento, dados.agora);
            c.ajuste = &aj;
            const std::vector<Segmento> registros = segmentos(lote.modalidadePagamento, item);
            if (registros.empty())
                throw Exception(
                    u"Modalidade de pagamento %1 não é aceita neste leiaute!"_qs.arg(lote.modalidadePagamento));
            for (std::size_t i = 0; i < registros.size(); ++i) {
                const Segmento segmento = registros[i];
                if (i == 0 || !numeraPorItem())
                    ++c.sequenciaLote;
                grava(segmento(c), false);
                ++c.registrosLote;
                ++cont.QtdeDetalhes;
            }
            c.somaLote += valorEscrito(lote.modalidadePagamento, item, aj);
            acumulaLote(c, aj);
            if (somaValores())
                cont.ValorTotalGerado += item.valor(u"VALOR_BRUTO"_qs);
            ++cont.itensEscritos;
        }
        c.item = nullptr;
        c.ajuste = nullptr;
        ++c.registrosLote;
        grava(trailerLote(c), true);
    }
    c.registrosArquivo = cont.QtdeRegistrosGerados + 1;
    grava(trailerArquivo(c), true);
}
